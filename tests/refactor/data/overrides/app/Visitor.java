package app;

public interface Visitor {
    void visitLdcInsn(Object cst);

    int visitArray(int[] values, String... names);
}
