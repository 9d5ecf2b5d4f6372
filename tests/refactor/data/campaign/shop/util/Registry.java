package shop.util;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/** Values by key, in the order they were put. */
public class Registry<K, V> {
    private final Map<K, V> values = new HashMap<K, V>();
    private final List<K> order = new ArrayList<K>();
    protected int changes;

    public void put(K key, V value) {
        if (!values.containsKey(key)) {
            order.add(key);
        }
        values.put(key, value);
        changes++;
    }

    public V get(K key) {
        return values.get(key);
    }

    public V find(int index) {
        return index >= 0 && index < order.size() ? values.get(order.get(index)) : null;
    }

    public V find(Object key, V fallback) {
        V found = values.get(key);
        return found != null ? found : fallback;
    }

    public int size() {
        return order.size();
    }

    public List<K> keys() {
        return new ArrayList<K>(order);
    }

    public void accept(Visitor<? super V> visitor) {
        int depth = 0;
        for (K key : order) {
            visitor.visit(values.get(key), depth);
        }
        visitor.done(order.size());
    }
}
