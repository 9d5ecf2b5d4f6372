package app;

public class ReachSub extends ReachBase {
    String i(Object o) {
        return "ReachSub.i(Object)";
    }

    void run() {
        System.out.println(i(new StringBuilder("u")));
        System.out.println(i(Integer.valueOf(1)));
    }
}
