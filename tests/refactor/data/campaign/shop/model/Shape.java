package shop.model;

/** A shape with an area and a name. */
public abstract class Shape implements Comparable<Shape> {
    private static int made;
    protected final String label;

    protected Shape(String label) {
        this.label = label;
        made++;
    }

    public abstract double area();

    public String name() {
        return label;
    }

    public Shape scale(double factor) {
        return resized(factor);
    }

    public Shape scale(int times) {
        return resized((double) times);
    }

    protected abstract Shape resized(double factor);

    public int compareTo(Shape other) {
        return Double.compare(area(), other.area());
    }

    public static int made() {
        return made;
    }

    public String toString() {
        return name() + "[" + Math.round(area() * 100) / 100.0 + "]";
    }
}
