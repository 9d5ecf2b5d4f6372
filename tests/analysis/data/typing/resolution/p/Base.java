package p;

public class Base {
    protected int baseField;

    public Base() {
    }

    public Base(int value) {
        baseField = value;
    }

    public void inherited() {
    }
}
