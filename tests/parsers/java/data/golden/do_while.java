class A {
    void m() {
        do x(); while (a b);
        do { y(); } while (c);
        try { } z();
        return
    }
}
