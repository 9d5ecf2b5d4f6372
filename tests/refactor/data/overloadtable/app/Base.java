package app;

public class Base {
    String k(double d, boolean b) {
        return "Base.k(double, boolean)";
    }

    static String t(Object o, int a) {
        return "Base.t(Object, int)";
    }
}
