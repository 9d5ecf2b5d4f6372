package q;

public class Outer {
    public static class Inner {
    }
}
