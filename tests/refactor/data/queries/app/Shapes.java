package app;

import java.io.Serializable;

public class Shapes {
    static int f(int a, int b, int c) {
        return a * 100 + b * 10 + c;
    }

    static int g() {
        return 7;
    }

    public static int h() {
        return 1;
    }

    int use() {
        return f(1, 2, 3) + g();
    }

    int types(byte p, byte q, char ch, short sh, double d, long l) {
        int n = 3;
        String s = "a" + n;
        int t = p + q;
        int u = ch + sh;
        double w = -d;
        int x = -'c';
        long y = n > 0 ? n : l;
        byte z = (byte) n;
        return t + u + x + z + (int) (w + y) + s.length();
    }
}

class Plain {
}

class Derived extends Shapes {
}

class Both extends Shapes implements Serializable {
}

class Generic<T> {
}
