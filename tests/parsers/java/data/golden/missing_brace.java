class A {
    void m() {
        a();
