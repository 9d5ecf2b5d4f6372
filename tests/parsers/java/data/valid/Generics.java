package fixtures;

import java.util.*;
import java.io.Serializable;
import static java.lang.Math.max;
import static java.util.Collections.*;

public class Generics<K extends Comparable<K>, V extends List<? super Number>> implements Serializable {
    private static final long serialVersionUID = 1L;
    private Map<K, List<Map<String, Integer>>> nested = new HashMap<K, List<Map<String, Integer>>>();
    private Map<String, Map<String, List<Integer>>> deeper;
    private List<? extends Number>[] arrays;
    int[] ints = {1, 2, 3,}, more[] = {{1}, {2, 3}};

    public <T extends Number & Comparable<T>> T largest(Collection<? extends T> items) {
        T best = null;
        for (T t : items) {
            if (best == null || t.compareTo(best) > 0) {
                best = t;
            }
        }
        return best;
    }

    static <E> List<E> listOf(E... elements) {
        List<E> result = new ArrayList<E>(elements.length);
        for (E e : elements) result.add(e);
        return Collections.<E>unmodifiableList(result);
    }

    int shifts(int a) {
        int b = a >> 2;
        int c = a >>> 3;
        b >>= 1;
        c >>>= 2;
        boolean lt = a < b, gt = a > c;
        return (lt && gt) ? max(b, c) : a << 1;
    }

    Class<?> kind() {
        return int[].class == null ? String.class : Generics.class;
    }

    class Inner<X> {
        X value;
        Inner(X value) { this.value = value; }
    }

    static class Pair<A, B> {
        final A first;
        final B second;
        Pair(A first, B second) {
            super();
            this.first = first;
            this.second = second;
        }
        <C> Pair<A, C> withSecond(C c) { return new Pair<A, C>(first, c); }
    }
}
