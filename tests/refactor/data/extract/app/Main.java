package app;

public class Main {
    private int base = 10;

    Main() {
        super();
    }

    int sum(int a, int b) {
        int total = a + b;
        System.out.println("a=" + a);
        System.out.println("b=" + b);
        System.out.println("total " + (a + b) * 2);
        return total;
    }

    static int twice(int n) {
        int r = n * 2;
        return r;
    }

    int bytes(byte x, byte y) {
        int z = (x + y);
        return z;
    }

    int find(int[] values, int wanted) {
        for (int i = 0; i < values.length; i++) {
            if (values[i] == wanted) {
                return i;
            }
        }
        return -1;
    }

    int last(int a, int b) {
        int m = a + b;
        return m * base;
    }

    int pick(int a, int b, int c) {
        int v = a + b * c;
        int w = a + b + c, u = v - w;
        for (int k = a; k < b + c; k += 1) {
            v += k;
        }
        return v + w + u;
    }

    void count(int n) {
        int seen = 0;
        seen = n + 1;
        System.out.println(seen);
    }

    public static void main(String[] args) {
        Main c = new Main();
        System.out.println(c.sum(3, 4));
        System.out.println(twice(21));
        System.out.println(c.bytes((byte) 1, (byte) 2));
        System.out.println(c.find(new int[] {4, 5, 6}, 5));
        System.out.println(c.last(1, 2));
        System.out.println(c.pick(1, 2, 3));
        c.count(4);
    }
}
