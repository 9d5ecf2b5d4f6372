package app;

public class Rewritten {
    static String q(String s, int n) {
        return "q(String, int)";
    }

    static String q(Object o) {
        return "q(Object)";
    }

    static String s(String a, Object o) {
        return "s(String, Object)";
    }

    static String s(String a) {
        return "s(String)";
    }

    static void run() {
        System.out.println(q("s"));
        System.out.println(q("t", 2));
        System.out.println(s("a", "b"));
        System.out.println(s("c"));
    }
}
