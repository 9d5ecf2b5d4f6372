package rank;

import java.util.ArrayList;
import java.util.List;

// Type parameters of a class and of methods.
public class Ranking<T extends Comparable<T>> {
    private final List<T> values = new ArrayList<T>();

    public void add(T value) {
        values.add(value);
    }

    public T best() {
        return largest(values);
    }

    public static <U extends Comparable<U>> U largest(List<U> list) {
        U best = null;
        for (U value : list)
            if (best == null || value.compareTo(best) > 0)
                best = value;
        return best;
    }
}
