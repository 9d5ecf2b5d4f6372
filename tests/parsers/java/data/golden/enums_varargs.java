enum E implements I {
    A, B(1, 2) { void f() { } }, @Ann C {}, ;
    private final int x;
    E() { }
    void f(String... args) { }
    void g(int a, final Object... rest) { }
}
enum F { A B }
