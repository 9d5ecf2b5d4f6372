package app;

public class Main {
    static int twice(int v) {
        return v * 2;
    }

    public static void main(String[] args) {
        Base b = new Base();
        Base s = new Sub();
        System.out.println(b.score(1, 2, 3));
        System.out.println(s.score(4, 5, 6));
        System.out.println(b.score(7, 8, s.score(1, 0, 2)));
        System.out.println(b.score(2, 3));
        System.out.println(twice(b.score(9, 9, 9)));
        b.show("shown");
        b.none();
    }
}
