package shop.model;

/** A rectangle whose sides are equal. */
public class Square extends Rect {
    public Square(double side) {
        super("square", side, side);
    }

    protected Shape resized(double factor) {
        return new Square(width * factor);
    }

    public double side() {
        return width;
    }
}
