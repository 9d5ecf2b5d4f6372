package app;

public class Instance {
    static String p(Object o, int a) {
        return "static p(Object, int)";
    }

    String p(String s) {
        return "p(String)";
    }

    static void run() {
        Instance self = new Instance();
        System.out.println(self.p("a", 1));
        System.out.println(self.p("b"));
    }
}
