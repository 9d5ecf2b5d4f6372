package app;

public class Swapped {
    static String f(Object a, Object b) {
        return "f(Object, Object)";
    }

    static String f(String s, Object o) {
        return "f(String, Object)";
    }

    static void run() {
        Object o = "o";
        System.out.println(f(o, "b"));
        System.out.println(f("c", o));
    }
}
