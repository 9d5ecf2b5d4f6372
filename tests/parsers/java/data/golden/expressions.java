class A {
    void m() {
        r = x instanceof T == y || z;
        r = a + b * c - d / e % f;
        r = a || b && c | d ^ e & f == g < h << i + j * k;
        r = (int) -x + (a) - b;
        r = (a)(b) + (a) b;
        r = (String) s.trim();
        r = a = b = c;
        r = a ? b : c ? d : e;
        r = obj.<T>m(x) + <T>n(y) + this.<T>o(z);
        r = new int[3][] + new int[] {1, 2}[0];
        r = String.class + int[].class;
        r = x.y.z[i].w(1)++;
        r = new Foo(1, ;
        q = 2;
    }
}
