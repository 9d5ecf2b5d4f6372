package app;

public class Overloads {
    static int g(int a) {
        return a + 10;
    }

    static int g(float a, boolean exact) {
        return exact ? 1 : 2;
    }

    static int twice(int a) {
        return g(a, false) + g(a);
    }
}
