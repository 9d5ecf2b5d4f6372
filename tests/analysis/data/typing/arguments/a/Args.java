package a;

public class Args {
    int[] arr = new int[3];
    int[][] grid = new int[2][2];
    String str = "s";
    Object obj;

    int f(long v) { return 1; }
    int f(String v) { return 2; }
    int t(int v) { return 3; }
    int t(String v) { return 4; }
    int t(boolean v) { return 5; }
    int n(int v) { return 6; }
    int n(Object v) { return 7; }
    int w(long v) { return 8; }
    int w(double v, double u) { return 9; }
    int w(Integer v) { return 10; }
    int d(double v) { return 11; }

    int run(byte b, short sh, char ch, int i, long l, float fl, double d, boolean flag, Integer boxed) {
        int r = 0;
        r += t(b + i);
        r += t(sh * sh);
        r += t(ch - 'a');
        r += t(str + 1);
        r += t(i == l);
        r += t(flag | flag);
        r += t(i | 1);
        r += t(i & i);
        r += t(obj instanceof Args);
        r += t(!flag);
        r += t(arr[0]);
        r += t(grid[0][1]);
        r += d(l << 2);
        r += t(i << l);
        r += t(b);
        r += t(ch);
        r += t(flag ? 1 : 2);
        r += t(str == obj);
        r += d(d + fl);
        r += d(fl * i);
        r += t(null);
        r += n(null);
        r += w(b);
        r += w(boxed);
        r += f(1);
        r += t('a');
        return r;
    }
}
