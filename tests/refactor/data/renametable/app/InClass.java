package app;

// Overloads of the new name in the class itself.
public class InClass {
    static String m(Object o) {
        return "m(Object)";
    }

    static String n(String s) {
        return "n(String)";
    }

    static String p(String s) {
        return "p(String)";
    }

    static String q(Object o) {
        return "q(Object)";
    }

    static String a(Object o, String s) {
        return "a(Object, String)";
    }

    static String b(String s, Object o) {
        return "b(String, Object)";
    }

    static String e(String s) {
        return "e(String)";
    }

    static String f(int i) {
        return "f(int)";
    }

    static void run() {
        System.out.println(m("a"));
        System.out.println(q("b"));
        System.out.println(a("c", "d"));
        System.out.println(b("c", "d"));
        System.out.println(e("e"));
        System.out.println(f(1));
    }
}
