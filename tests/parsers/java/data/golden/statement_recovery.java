class A {
    void m() {
        a();
        b = c + * d;
        e();
        x = ;
        f(1, 2;
        g();
        if (a) x(); else
    }
}
