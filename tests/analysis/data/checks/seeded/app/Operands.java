package app;

public class Operands {
    public int larger(boolean flag) {
        return Math.max(flag + 1, 2);
    }
}
