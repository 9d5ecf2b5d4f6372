package app;

import static app.Util.n;
import static app.Util.t;

// A statically imported method of the new name: a method of the class shadows it.
public class Imported {
    static String m(String s) {
        return "Imported.m(String)";
    }

    static String u(Object o) {
        return "Imported.u(Object)";
    }

    static void run() {
        System.out.println(n("a"));
        System.out.println(m("b"));
        System.out.println(t("c"));
        System.out.println(u("d"));
    }
}
