package app;

// A method of the new name and the same parameters in a subclass, or (private) in a superclass.
class Top {
    String m(String s) {
        return "Top.m(String)";
    }

    static String sm(String s) {
        return "Top.sm(String)";
    }

    private String hidden(String s) {
        return "Top.hidden(String)";
    }

    String callHidden() {
        return hidden("h");
    }
}

class Middle extends Top {
}

class Bottom extends Middle {
    String n(String s) {
        return "Bottom.n(String)";
    }

    static String sn(String s) {
        return "Bottom.sn(String)";
    }

    String r(String s) {
        return "Bottom.r(String)";
    }
}

public class Overridden {
    static void run() {
        Top top = new Bottom();
        System.out.println(top.m("x"));
        System.out.println(Bottom.sm("y"));
        System.out.println(new Bottom().r("z"));
        System.out.println(top.callHidden());
    }
}
