package zoo;

import java.util.List;

public class Dog extends Animal implements Comparable<Dog> {
    public static final int MAX_BARKS = 3;
    public static final String PREFIX = "dog:";
    int barks, fetched = 0, naps = 2;
    String owner = "ann", toy;

    public Dog(String name) {
        super(name, 4);
        toy = "ball";
    }

    public Dog(String name, int barks) {
        this(name);
        this.barks = Math.min(barks, MAX_BARKS);
    }

    public String sound() {
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < barks; i++)
            b.append("woof");
        return b.length() == 0 ? "..." : b.toString();
    }

    public int fetch(int times) {
        fetched += times;
        return fetched + bonus();
    }

    int bonus() {
        return naps * 2;
    }

    public String label() {
        return PREFIX + name + "/" + owner;
    }

    public List<String> tags() {
        List<String> tags = super.tags();
        tags.add(toy);
        return tags;
    }

    public int compareTo(Dog other) {
        return Integer.compare(barks, other.barks);
    }

    public String play(Dog other) {
        return label() + " plays with " + other.label() + ": " + compareTo(other);
    }
}
