package app;

public class Boxing {
    static String b(Object a, int c) {
        return "b(Object, int)";
    }

    static String b(Integer a) {
        return "b(Integer)";
    }

    static String u(Number a, Number b) {
        return "u(Number, Number)";
    }

    static String u(Integer a) {
        return "u(Integer)";
    }

    static void run() {
        System.out.println(b(5, 1));
        System.out.println(b(6));
        System.out.println(u(7, 8));
        System.out.println(u(9));
    }
}
