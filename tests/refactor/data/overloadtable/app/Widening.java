package app;

public class Widening {
    static String k(double d, boolean b) {
        return "k(double, boolean)";
    }

    static String k(long l) {
        return "k(long)";
    }

    static String n(double d, int i) {
        return "n(double, int)";
    }

    static String n(long l) {
        return "n(long)";
    }

    static String w(long a, long b) {
        return "w(long, long)";
    }

    static String w(int a) {
        return "w(int)";
    }

    static void run() {
        int i = 3;
        System.out.println(k(i, true));
        System.out.println(k(4L));
        System.out.println(n(5, 1));
        System.out.println(n(6L));
        System.out.println(w(1, 2));
        System.out.println(w(7));
    }
}
