package p;

public class Helper {
    public static int twice(int v) { return v * 2; }
    static int thrice(int v) { return v * 3; }
    private static int hidden() { return 0; }
    protected static int guarded() { return 0; }
    public int instance() { return hidden() + guarded(); }
}
