package app;

public class Sub extends Outer<Integer> {
    public Sub() {
        super("sub");
    }
}
