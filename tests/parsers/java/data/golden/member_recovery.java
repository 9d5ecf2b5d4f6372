class A {
    int a;
    1 2 3;
    int b;
    foo bar baz;
    int c = ;
    void m() { }
    String s
    int d;
}
