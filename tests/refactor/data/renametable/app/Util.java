package app;

public class Util {
    public static String n(Object o) {
        return "Util.n(Object)";
    }

    public static String t(String s) {
        return "Util.t(String)";
    }
}
