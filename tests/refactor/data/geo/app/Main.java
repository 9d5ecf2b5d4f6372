package app;

import geo.Circle;
import geo.Shape;

public class Main {
    public static void main(String[] args) {
        Shape s = new Circle(2);
        Circle c = new Circle(1);
        System.out.println(s.area() + c.area());
    }
}
