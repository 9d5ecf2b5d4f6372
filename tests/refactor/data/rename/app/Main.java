package app;

public class Main {
    public static void main(String[] args) {
        Shape[] shapes = { new Circle(1.5), new Square(2) };
        double total = 0;
        for (Shape s : shapes) {
            System.out.println(s.label() + " " + s.area());
            total += s.area();
        }
        Point p = new Point();
        Point q = new Point(2.5);
        System.out.println(total + " " + p.getX() + " " + q.getX());
    }
}
