package fixtures;

import java.util.Iterator;
import java.util.List;

class Statements {
    private int total;

    int all(List<String> items, int n) throws Exception {
        int i = 0, j;
        long big = 0x7fffffffffffffffL + 017 + 0L;
        double d = 1.5e10 + .5 + 1. + 2d + 3.0f;
        char c = '\n', q = '\'', u = '\u0041';
        String s = "tab\t quote\" \\ done";
        ;
        {
            j = i++ + --n;
        }
        if (n > 0) i = 1; else if (n < 0) i = -1; else i = 0;
        while (i < 10) { i += 2; }
        do { i--; } while (i > 5);
        for (;;) { break; }
        for (i = 0, j = 10; i < j; i++, j--) { continue; }
        for (int k = 0; k < n; k++) total += k;
        for (final String item : items) total += item.length();
        outer:
        for (Iterator<String> it = items.iterator(); it.hasNext();) {
            inner: while (true) {
                if (it.next() == null) continue outer;
                break inner;
            }
        }
        switch (n) {
            case 0:
            case 1:
                i = 1;
                break;
            case 2: {
                i = 2;
                break;
            }
            default:
                i = 3;
        }
        switch (n) { }
        try {
            throw new IllegalStateException("x");
        } catch (IllegalStateException e) {
            i = 4;
        } catch (RuntimeException e) {
            i = 5;
        } finally {
            total++;
        }
        try { i = 6; } finally { i = 7; }
        synchronized (this) { total = ~total; }
        assert n >= 0;
        assert n >= 0 : "negative " + n;
        boolean flag = !(i == j) && (s instanceof Object) || i != j;
        int bits = i & j | i ^ j;
        bits <<= 2; bits >>= 1; bits >>>= 1; bits &= 3; bits |= 4; bits ^= 5; bits %= 7; bits /= 2; bits *= 3; bits -= 1;
        int cast = (int) d + (int) (d * 2) + (int) -d + ((Integer) i).intValue();
        Object o = (Object) s;
        String t = ((String) o).trim();
        int[][] grid = new int[3][4];
        grid[1][2] = grid[0][0]++;
        i = flag ? 1 : n > 2 ? 2 : 3;
        this.total = super.hashCode();
        new Statements().total = 1;
        return i + j + (int) big + (int) d + c + q + u + s.length() + bits + cast + t.length();
    }

    void empty() {
        return;
    }

    void thrower() {
        throw new UnsupportedOperationException();
    }
}
