package app;

public class Item implements Comparable<Item> {
    final int weight;

    Item(int weight) {
        this.weight = weight;
    }

    public int compareTo(Item other) {
        return weight - other.weight;
    }

    public String toString() {
        return "i" + weight;
    }
}
