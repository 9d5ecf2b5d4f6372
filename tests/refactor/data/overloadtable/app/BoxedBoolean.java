package app;

public class BoxedBoolean {
    static String x(Number n) {
        return "x(Number)";
    }

    static String x(Object o) {
        return "x(Object)";
    }

    static void run() {
        System.out.println(x(true));
        System.out.println(x(5));
    }
}
