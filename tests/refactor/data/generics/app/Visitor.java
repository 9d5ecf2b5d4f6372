package app;

public interface Visitor<T> {
    void visit(T item, int depth);
}
