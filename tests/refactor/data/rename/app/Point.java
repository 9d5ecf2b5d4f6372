package app;

public class Point {
    private final double x;

    public Point(double x) {
        this.x = x;
    }

    public Point() {
        this(1.0);
    }

    public double getX() {
        return x;
    }

    public double scaled(double factor) {
        return x * factor;
    }
}
