package shop.model;

import java.util.ArrayList;
import java.util.List;

import shop.util.Visitor;

/** A tree of values. */
public class Node<T> {
    private final T value;
    private final List<Node<T>> children = new ArrayList<Node<T>>();

    public Node(T value) {
        this.value = value;
    }

    public Node<T> add(T child) {
        Node<T> node = new Node<T>(child);
        children.add(node);
        return node;
    }

    public T getValue() {
        return value;
    }

    public int size() {
        int n = 1;
        for (Node<T> child : children) {
            n += child.size();
        }
        return n;
    }

    public void walk(Visitor<T> visitor) {
        walk(visitor, 0);
        visitor.done(size());
    }

    private void walk(Visitor<T> visitor, int depth) {
        visitor.visit(value, depth);
        for (Node<T> child : children) {
            child.walk(visitor, depth + 1);
        }
    }
}
