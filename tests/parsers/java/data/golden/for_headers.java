class F {
    void m(int n, int[] arr, java.util.List<String> list) {
        int i, j, x, y;
        for (;;) break;
        for (; i < 3; i++) x();
        for (int i = 0; i < n; i++) y();
        for (int k = n; ; ) break;
        for (i = 0; i < n; i++) { }
        for (i = n;;) break;
        for (long k = m; k > 0; k--) x();
        for (char c = 'a'; ;) break;
        for (int[] a = arr; ;) break;
        for (int i = 0, j = 1; ;) break;
        for (i = 0, j = 1; ;) break;
        for (final int i = 0; ;) break;
        for (int x : arr) y();
        for (int i = 0;) a();
        for (int i = 0; i < n) b();
        for (int i = 0 i < n; i++) c();
        for (i = 0; x : y) d();
        for (int i = 0 : arr) e();
        for (int i = ;;) f();
        for (i = ;;) g();
    }
}
