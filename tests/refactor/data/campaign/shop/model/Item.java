package shop.model;

/** A thing for sale: a name, a price in cents and a quantity. */
public class Item implements Comparable<Item> {
    private final String name;
    private int price;
    private int quantity;

    public Item(String name, int price, int quantity) {
        this.name = name;
        this.price = price;
        this.quantity = quantity;
    }

    public String getName() {
        return name;
    }

    public int getPrice() {
        return price;
    }

    public void setPrice(int price) {
        this.price = price;
    }

    public int getQuantity() {
        return quantity;
    }

    public void add(int count) {
        quantity += count;
    }

    public void add(Item other) {
        quantity += other.quantity;
    }

    public long total() {
        return (long) price * quantity;
    }

    public int compareTo(Item other) {
        return name.compareTo(other.name);
    }

    public boolean equals(Object o) {
        return o instanceof Item && ((Item) o).name.equals(name);
    }

    public int hashCode() {
        return name.hashCode();
    }

    public String toString() {
        return name + " x" + quantity + " @" + price;
    }
}
