package app;

public class Reach {
    static String m(Object o) {
        return "m(Object)";
    }

    static String m(CharSequence s) {
        return "m(CharSequence)";
    }

    static String k(double d) {
        return "k(double)";
    }

    static String k(long l) {
        return "k(long)";
    }

    static String c(long l) {
        return "c(long)";
    }

    static String c(int i) {
        return "c(int)";
    }

    static String b(Object o) {
        return "b(Object)";
    }

    static String b(Number n) {
        return "b(Number)";
    }

    static String s(Object o) {
        return "s(Object)";
    }

    static String s(String t) {
        return "s(String)";
    }

    static String v(Object... xs) {
        return "v(Object...)";
    }

    static String v(String... xs) {
        return "v(String...)";
    }

    static void run() {
        StringBuilder text = new StringBuilder("t");
        Object any = "o";
        System.out.println(m(text));
        System.out.println(m(any));
        System.out.println(k(3));
        System.out.println(k(1.5));
        System.out.println(c('x'));
        System.out.println(c(4L));
        System.out.println(b(5));
        System.out.println(b(any));
        System.out.println(s(null));
        System.out.println(s(any));
        System.out.println(v("a", "b"));
        System.out.println(v(any, "c"));
        new ReachSub().run();
    }
}
