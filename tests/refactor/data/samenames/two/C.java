package two;

public class C extends B {
    String f(String s) {
        return "two.C.f(String)";
    }

    public static void run() {
        C c = new C();
        System.out.println(c.f("x"));
        System.out.println(c.f(2.5));
    }
}
