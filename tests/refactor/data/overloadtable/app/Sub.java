package app;

public class Sub extends Base {
    String k(long i) {
        return "Sub.k(long)";
    }

    String t(CharSequence s) {
        return "Sub.t(CharSequence)";
    }

    void run() {
        int i = 2;
        Sub sub = this;
        System.out.println(sub.k(i, true));
        System.out.println(k(3L));
        System.out.println(t("a", 1));
        System.out.println(t("b"));
    }
}
