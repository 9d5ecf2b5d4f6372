package shop.model;

// An article of the shop with its price in cents.
public class Item implements Comparable<Item> {
    public static final int MAX_PRICE = 1000000;
    private final String name;
    protected long price;
    private static int created;

    public Item(String name, long price) {
        this.name = name;
        this.price = price;
        created++;
    }

    public Item(String name) {
        this(name, 0L);
    }

    public String getName() {
        return name;
    }

    public long getPrice() {
        return price;
    }

    public static int getCreated() {
        return created;
    }

    public int compareTo(Item other) {
        return name.compareTo(other.name);
    }

    @Override
    public String toString() {
        return name + " " + price;
    }
}
