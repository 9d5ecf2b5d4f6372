package app;

public class Uses {
    static int sum(int a, int b) {
        int c = a;
        return c + b;
    }

    static void run() {
        System.out.println(sum(1, 2));
    }
}
