package v;

public class Base {
    protected int inherited = 1;
    static int counter;
    int shadowed = 2;

    void baseMethod() {
    }

    static int staticBase() {
        return counter;
    }
}
