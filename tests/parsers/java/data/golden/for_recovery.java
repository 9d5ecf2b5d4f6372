class A {
    void m() {
        for (;;) x();
        for (int i = 0, j; i < n; i++, j--) { }
        for (String s : list) use(s);
        for (int i = 0; i < ; i++) a();
        for (int i = 0; i < ; ) b();
        for (String s : ) c();
        for (int i = 0; i < n; i++ d();
    }
}
