package app;

public class Main {
    public static void main(String[] args) {
        System.out.println(Overloads.twice(3));
        System.out.println(Overloads.g(1, true));
    }
}
