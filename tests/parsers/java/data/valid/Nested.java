package fixtures;

public class Nested {
    private final Object lock = new Object();

    public interface Visitor<R> {
        R visit(Node node);
    }

    public static abstract class Node {
        abstract <R> R accept(Visitor<R> visitor);
    }

    public static final class Leaf extends Node {
        final int value;
        Leaf(int value) { this.value = value; }
        <R> R accept(Visitor<R> visitor) { return visitor.visit(this); }
    }

    class Counter {
        int count;
        class Deeper {
            void bump() { count++; Nested.this.lock.hashCode(); }
        }
    }

    int sum(Node n) {
        final int[] box = new int[1];
        n.accept(new Visitor<Void>() {
            public Void visit(Node node) {
                if (node instanceof Leaf) box[0] += ((Leaf) node).value;
                return null;
            }
        });
        Counter c = new Counter();
        Counter.Deeper d = c.new Deeper();
        d.bump();
        return box[0] + c.count;
    }

    static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
}
