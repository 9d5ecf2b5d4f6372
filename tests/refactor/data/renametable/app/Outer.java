package app;

// A method of the new name in an enclosing class: an unqualified call stops at the innermost
// class that has a method of its name.
public class Outer {
    static String n(Object o) {
        return "Outer.n(Object)";
    }

    static String v(Object o) {
        return "Outer.v(Object)";
    }

    static String g(String s) {
        return "Outer.g(String)";
    }

    static String x(String s) {
        return "Outer.x(String)";
    }

    static class Inner {
        String m(String s) {
            return "Inner.m(String)";
        }

        String w(String s) {
            return "Inner.w(String)";
        }

        String h(Object o) {
            return "Inner.h(Object)";
        }

        String y(String s) {
            return "Inner.y(String)";
        }

        void run() {
            System.out.println(n("a"));
            System.out.println(v(3));
            System.out.println(g("c"));
            System.out.println(m("b"));
            System.out.println(w("d"));
            System.out.println(h("e"));
            System.out.println(y("f"));
        }
    }

    static void run() {
        new Inner().run();
        System.out.println(x("g"));
    }
}
