package one;

public class B {
    static String g(double d) {
        return "one.B.g(double)";
    }

    public static void main(String[] args) {
        System.out.println(g(1.5));
        System.out.println(g(2));
        two.C.run();
    }
}
