package app;

public class Base {
    Base() {
    }

    int score(int a, int b, int c) {
        return a * 100 + b * 10 + c;
    }

    int score(int a, int b) {
        return a + b;
    }

    protected void show(String label) {
        System.out.println(label);
    }

    void none() {
        System.out.println("none");
    }
}
