package shop.util;

/** Visits the items of a structure with their depth in it. */
public interface Visitor<T> {
    void visit(T item, int depth);

    void done(int count);
}
