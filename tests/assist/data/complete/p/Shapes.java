package p;

import java.util.ArrayList;
import java.util.List;
import static p.Helper.twice;

public class Shapes {
    private int count;
    protected String label;
    public static final int LIMIT = 3;

    public Shapes next() { return this; }
    private void reset() { count = 0; }
    protected List<String> names(List<String> in, int max) { return in; }

    int area(int w) { return w * w; }
    int area(int w, int h) { return w * h; }
    int area(int w, int h, int d) { return w * h * d; }

    void use(String[] arr) {
        Shapes s = new Shapes();
        s.next().reset();
        int n = arr[0].length();
        List<String> all = new ArrayList<String>();
        all.add(label);
        java.util.Collections.emptyList();
        outer:
        for (int i = 0; i < 3; i++) {
            if (i == 1) break outer;
        }
        area(1, 2);
        n = twice(n);
        Helper.thrice(n);
        n = "hello".length() + this.count;
        n += arr.length;
    }
}
