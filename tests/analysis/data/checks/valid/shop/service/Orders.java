package shop.service;

import static shop.util.Prices.sum;

import java.io.IOException;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.Iterator;
import java.util.List;

import shop.model.Book;
import shop.model.Item;

// Orders of the shop: nested and anonymous classes, inherited members, static imports,
// labels, exceptions and arrays.
public class Orders extends ArrayList<Item> implements Iterable<Item> {
    private static final long serialVersionUID = 1L;
    static final int LIMIT = 3;

    public interface Listener {
        int ADDED = 1;

        void changed(Orders orders, int what);
    }

    public static class Line {
        final Item item;
        int quantity;

        Line(Item item, int quantity) {
            this.item = item;
            this.quantity = quantity;
        }

        long total() {
            return item.getPrice() * quantity;
        }
    }

    private final List<Listener> listeners = new ArrayList<Listener>();
    private Line[] lines = new Line[LIMIT];
    private int count;

    public Orders() {
        super();
    }

    public Orders(Item first) {
        this();
        add(first);
    }

    @Override
    public boolean add(Item item) {
        boolean added = super.add(item);
        for (Listener listener : listeners)
            listener.changed(this, Listener.ADDED);
        return added;
    }

    public void addLine(Item item, int quantity) {
        if (count == lines.length) {
            Line[] grown = new Line[lines.length * 2];
            System.arraycopy(lines, 0, grown, 0, lines.length);
            lines = grown;
        }
        lines[count++] = new Line(item, quantity);
    }

    public long linesTotal() {
        long total = 0;
        for (int i = 0; i < count; i++)
            total = sum(total, lines[i].total());
        return total;
    }

    public Item firstBook() {
        Iterator<Item> it = iterator();
        outer:
        while (it.hasNext()) {
            Item item = it.next();
            for (int i = 0; i < LIMIT; i++) {
                if (item instanceof Book)
                    break outer;
                if (i > item.getName().length())
                    continue outer;
            }
            return item;
        }
        return isEmpty() ? null : get(0);
    }

    public void sortByPrice() {
        java.util.Collections.sort(this, new Comparator<Item>() {
            public int compare(Item a, Item b) {
                long d = a.getPrice() - b.getPrice();
                return d < 0 ? -1 : d > 0 ? 1 : 0;
            }
        });
    }

    public void listen(Listener listener) {
        listeners.add(listener);
    }

    public String read(java.io.Reader in) {
        char[] buffer = new char[16];
        StringBuilder text = new StringBuilder();
        try {
            int n;
            while ((n = in.read(buffer)) > 0)
                text.append(buffer, 0, n);
        } catch (IOException e) {
            return e.getMessage();
        } finally {
            count = size();
        }
        return text.toString();
    }

    public int hashCode() {
        return super.hashCode() + count;
    }

    public boolean equals(Object other) {
        return other instanceof Orders && ((Orders) other).count == count && super.equals(other);
    }
}
