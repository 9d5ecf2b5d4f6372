package shop.model;

/** A rectangle of a width and a height. */
public class Rect extends Shape {
    protected final double width, height;

    public Rect(double width, double height) {
        this("rect", width, height);
    }

    protected Rect(String label, double width, double height) {
        super(label);
        this.width = width;
        this.height = height;
    }

    public double area() {
        return width * height;
    }

    public double perimeter() {
        return 2 * (width + height);
    }

    protected Shape resized(double factor) {
        return new Rect(width * factor, height * factor);
    }

    public boolean isSquare() {
        return width == height;
    }
}
