package app;

import java.util.List;

public class Circle implements Shape {
    private final double radius;

    public Circle(double radius) {
        this.radius = radius;
    }

    public double area() {
        return Math.PI * radius * radius;
    }

    public String label() {
        List<String> parts = List.of("circle", String.valueOf(radius));
        return parts.size() > 1 && radius < 10 ? String.join(" ", parts) : "big";
    }
}
