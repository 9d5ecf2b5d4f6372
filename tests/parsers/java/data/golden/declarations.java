class A {
    final int x = 1, y[] = {1};
    int[] m() [] { return null; }
    abstract void n();
    <T> T g(T t) throws E, F.G { return t; }
    A() { this(1); }
    A(int a) { super.hashCode(); }
    A(long a) { <T>super(a); }
    static { }
    { }
    int[][] arr = {{1}, {2} {3}, 4 5};
}
