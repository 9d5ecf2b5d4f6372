package app;

public class RawPrinter implements Visitor {
    int sum;

    public void visit(Object item, int depth) {
        sum += depth * 10 + String.valueOf(item).length();
    }
}
