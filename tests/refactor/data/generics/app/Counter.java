package app;

public class Counter extends Walker<Integer> {
    int total;

    public void visit(Integer item, int depth) {
        total += item.intValue() * (depth + 1);
    }
}
