package sample.shapes;

import java.io.Serializable;
import java.util.*;
import static java.lang.Math.max;

@SuppressWarnings("unchecked")
public abstract class Shapes<T extends Comparable<T> & Serializable> extends AbstractList<T> implements RandomAccess, Cloneable {
    private static final long serialVersionUID = 1L;
    protected int count, limit[] = new int[2];
    static int created;

    static {
        created = 0;
    }

    {
        count = 1;
    }

    public Shapes() {
        this(4);
    }

    protected Shapes(int limit) {
        super();
        this.count = limit;
    }

    public T get(int index) {
        return null;
    }

    public int size() {
        return count;
    }

    public static int sum(String label, int... values) {
        int total = 0;
        for (int v : values) {
            total += v;
        }
        for (int i = 0, j = 1; i < values.length; i++, j++) {
            if (values[i] < 0) continue;
            else total = max(total, values[i] + j);
        }
        return total;
    }

    abstract <E extends Number> E convert(E value) throws java.io.IOException, IllegalStateException;

    void statements(final Object lock) throws Exception {
        int a = 1;
        label:
        while (a < 10) {
            a++;
            if (a == 5) break label;
            if (a == 6) continue label;
        }
        do {
            a--;
        } while (a > 0);
        synchronized (lock) {
            String s = "x";
        }
        switch (a) {
        case 0:
            int z = 0;
            break;
        default:
            a = 2;
        }
        try {
            int t = 1;
        } catch (RuntimeException e) {
            throw e;
        } finally {
            a = 0;
        }
        assert a == 0 : "zero";
        ;
        Runnable r = new Runnable() {
            public void run() {
                int inner = 0;
            }
        };
        class Local {
            int v;
        }
        int[][] grid = { { 1, 2 }, { 3 } };
        Object o = (Object) grid;
        boolean b = o instanceof int[][] ? true : false;
        Class<?> k = int[].class;
    }

    public interface Visitor<R> extends Comparator<R>, Serializable {
        int LIMIT = 3;
        R visit(Shapes<?> shape, String... names);
    }

    public enum Kind implements Visitor<String> {
        ROUND(1) {
            int corners() { return 0; }
        },
        SQUARE(4),
        NONE;

        private final int corners;

        Kind() { this(0); }
        Kind(int corners) { this.corners = corners; }

        int corners() { return corners; }
        public String visit(Shapes<?> shape, String... names) { return null; }
        public int compare(String x, String y) { return 0; }
    }

    @interface Marker {
        String value() default "m";
        int[] numbers() default { 1, 2 };
    }
}
