package shop.model;

/** A circle of a radius. */
public class Circle extends Shape {
    private final double radius;

    public Circle(double radius) {
        super("circle");
        this.radius = radius;
    }

    public double area() {
        return Math.PI * radius * radius;
    }

    public double radius() {
        return radius;
    }

    protected Shape resized(double factor) {
        return new Circle(radius * factor);
    }
}
