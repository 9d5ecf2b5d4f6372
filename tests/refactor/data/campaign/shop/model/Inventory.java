package shop.model;

import java.util.ArrayList;
import java.util.Collections;
import java.util.Comparator;
import java.util.Iterator;
import java.util.List;

/** Items in stock, with their history. */
public class Inventory implements Iterable<Item> {
    private final List<Item> items = new ArrayList<Item>();
    private final List<Entry> history = new ArrayList<Entry>();
    private int version;

    /** One change of the stock. */
    public class Entry {
        final String what;
        final int at;

        Entry(String what) {
            this.what = what;
            this.at = version;
        }

        public String describe() {
            return at + ": " + what + " (of " + items.size() + ")";
        }
    }

    /** Figures over the stock. */
    public static class Stats {
        private long sum;
        private int count;
        private int max = Integer.MIN_VALUE;

        void add(int value) {
            sum += value;
            count++;
            if (value > max) {
                max = value;
            }
        }

        public double average() {
            return count == 0 ? 0 : (double) sum / count;
        }

        public int max() {
            return max;
        }
    }

    public void add(Item item) {
        Item existing = find(item.getName());
        if (existing != null) {
            existing.add(item);
        } else {
            items.add(item);
        }
        version++;
        history.add(new Entry("add " + item.getName()));
    }

    public Item find(String name) {
        for (Item item : items) {
            if (item.getName().equals(name)) {
                return item;
            }
        }
        return null;
    }

    public boolean remove(String name) {
        Item item = find(name);
        if (item == null) {
            return false;
        }
        items.remove(item);
        version++;
        history.add(new Entry("remove " + name));
        return true;
    }

    public long value() {
        long total = 0;
        for (Item item : items) {
            total += item.total();
        }
        return total;
    }

    public Stats prices() {
        Stats stats = new Stats();
        for (Item item : items) {
            stats.add(item.getPrice());
        }
        return stats;
    }

    public List<Item> byPrice() {
        List<Item> sorted = new ArrayList<Item>(items);
        Collections.sort(sorted, new Comparator<Item>() {
            public int compare(Item a, Item b) {
                int d = a.getPrice() - b.getPrice();
                return d != 0 ? d : a.compareTo(b);
            }
        });
        return sorted;
    }

    public List<String> log() {
        List<String> lines = new ArrayList<String>();
        for (Entry e : history) {
            lines.add(e.describe());
        }
        return lines;
    }

    public Iterator<Item> iterator() {
        return Collections.unmodifiableList(items).iterator();
    }
}
