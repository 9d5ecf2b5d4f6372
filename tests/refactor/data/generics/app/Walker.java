package app;

import java.util.List;

public abstract class Walker<E> implements Visitor<E> {
    public void visitAll(List<E> items) {
        int depth = 0;
        for (E item : items)
            visit(item, depth++);
    }
}
