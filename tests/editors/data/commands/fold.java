class A {
    void f() {
        int x;
    }
    void g() {
        int y;
    }
    void h() {
    }
}
