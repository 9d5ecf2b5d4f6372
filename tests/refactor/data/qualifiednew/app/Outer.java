package app;

public class Outer<T> {
    final String tag;

    public Outer(String tag) {
        this.tag = tag;
    }

    public class Inner {
        final int v;

        public Inner() {
            this(0);
        }

        public Inner(int x) {
            v = x + tag.length();
        }

        public int get() {
            return v;
        }
    }

    public class Node<U> {
        final U value;

        public Node(U value) {
            this.value = value;
        }

        public String show() {
            return tag + value;
        }
    }

    public class Helper {
        Inner make() {
            return Outer.this.new Inner(3);
        }
    }

    Inner own() {
        return this.new Inner();
    }
}
