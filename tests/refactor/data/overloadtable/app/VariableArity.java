package app;

public class VariableArity {
    static String v(int n, Object... xs) {
        return "v(int, Object...)";
    }

    static String v(String... xs) {
        return "v(String...)";
    }

    static void run() {
        System.out.println(v(1, "a", "b"));
        System.out.println(v("c", "d"));
    }
}
