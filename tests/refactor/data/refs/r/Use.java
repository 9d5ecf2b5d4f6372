package r;

public class Use {
    static double total(Shape[] shapes) {
        double sum = 0;
        for (int i = 0; i < shapes.length; i++) {
            sum += shapes[i].area();
        }
        return sum;
    }

    public static void main(String[] args) {
        Shape[] all = { new Square(2), new Circle(1), new Square(3) };
        Square one = new Square(4);
        System.out.println(total(all) + one.area() + one.toString());
    }
}
