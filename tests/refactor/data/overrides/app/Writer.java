package app;

public class Writer implements Visitor {
    final StringBuilder out = new StringBuilder();

    public void visitLdcInsn(final Object cst) {
        out.append(cst).append(';');
    }

    public int visitArray(final int[] values, final String... names) {
        return values.length + names.length;
    }
}
