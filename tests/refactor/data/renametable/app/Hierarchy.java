package app;

// Overloads of the new name in a supertype and in a subtype.
class Up {
    String n(String s) {
        return "Up.n(String)";
    }

    String k(Object o) {
        return "Up.k(Object)";
    }
}

class Down extends Up {
    String m(Object o) {
        return "Down.m(Object)";
    }

    String j(String s) {
        return "Down.j(String)";
    }
}

public class Hierarchy {
    static void run() {
        Down d = new Down();
        System.out.println(d.m("a"));
        System.out.println(d.k("b"));
    }
}
