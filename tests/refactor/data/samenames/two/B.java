package two;

public class B {
    String f(Object o) {
        return "two.B.f(Object)";
    }
}
