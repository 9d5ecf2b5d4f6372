package app;

public class Bar {
    private int count;

    foo() {
        count = 1;
    }

    public Bar() {
        foo();
    }
}
