import java.util.List;
import java.util.Map;

@Deprecated
class Outer<K, V extends List<? extends Number>> implements Comparable<Outer<K, V>> {
    @SuppressWarnings({ "rawtypes", "unchecked" })
    private Map<K, V>[] tables;
    final Runnable task = new Runnable() {
        int runs;
        public void run() { runs++; }
    };

    public int compareTo(Outer<K, V> other) { return 0; }

    static <A, B extends A> B cast(A a, Class<? super B> type) throws ClassCastException { return null; }

    interface Holder {
        class Value {
            static final String NAME = "v";
        }
        Value value();
    }

    enum Op {
        PLUS { int apply(int a, int b) { return a + b; } },
        TIMES { int apply(int a, int b) { return a * b; } };

        abstract int apply(int a, int b);
    }

    static class Node<T> extends Outer<String, List<Integer>> {
        T item;
        Node<T> next;
        Node(T item) { this.item = item; }
    }

    void locals(List<? super Integer> sink, int... counts) {
        final int base = counts.length;
        Object o = new Object() { public String toString() { return "" + base; } };
        for (final int c : counts) sink.add(c + base);
    }
}
