// Debuggee of the debug session's tests: they stop at the numbered lines.
public class Main extends Base {
    int count = 3;
    Item v = new Item();

    static class Item { Part f = new Part(); int size = 2; }
    static class Part { String g = "deep"; int h = 4; }

    static int f(int x) {
        int[] a = {5, 6, 7};
        Object none = null;
        return x + a.length;
    }

    int run(int n) {
        Item v = this.v;
        int r = f(n);
        r += Later.twice(r);
        return r + count + v.size;
    }

    public static void main(String[] args) {
        Main m = new Main();
        int total = m.run(4);
        total += new Wide().sum();
        System.out.println("total " + Jdk.text(total));
    }
}

class Base {
    int baseField = 1;
}

class Wide {
    int f1 = 1, f2 = 2, f3 = 3, f4 = 4, f5 = 5, f6 = 6, f7 = 7, f8 = 8, f9 = 9, f10 = 10, f11 = 11, f12 = 12;

    int sum() {
        Wide w = this;
        return f1 + f12 + w.f2;
    }
}

// Its line calls into the JDK: a step into stops in a class whose source is the JDK's.
class Jdk {
    static String text(int n) {
        return Integer.toString(n);
    }
}
