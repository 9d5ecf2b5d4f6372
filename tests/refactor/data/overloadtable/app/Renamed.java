package app;

public class Renamed {
    static String r(Object o) {
        return "r(Object)";
    }

    static String rs(String s) {
        return "rs(String)";
    }

    static String z(Object o) {
        return "z(Object)";
    }

    static String y(String s) {
        return "y(String)";
    }

    static void run() {
        System.out.println(r("a"));
        System.out.println(rs("b"));
        System.out.println(z("c"));
        System.out.println(y("d"));
    }
}
