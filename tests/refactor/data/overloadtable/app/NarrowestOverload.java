package app;

public class NarrowestOverload {
    static String m(Object o, int a) {
        return "m(Object, int)";
    }

    static String m(CharSequence s) {
        return "m(CharSequence)";
    }

    static String h(Object o, boolean b) {
        return "h(Object, boolean)";
    }

    static String h(CharSequence s) {
        return "h(CharSequence)";
    }

    static void run() {
        System.out.println(m("a", 1));
        System.out.println(m("b"));
        System.out.println(h("x", true));
        System.out.println(h("y"));
    }
}
