// Names declared more than once in one scope, and classes nested in one another: each
// duplicate is reported, and every use finds the first declaration of its name.
public class D {
    int x;
    String x;
    int x = 3;
    static int count;
    static long count;

    int useBefore() { return y + x; }

    int y = x;
    int y;

    void locals(int p) {
        int q = p + x;
        int q = count;
        missing = q;
    }

    void m() {}
    void m() {}

    class A {
        int a = x;
        class B {
            int b = a + y;
            int b;
            class C {
                int c = b + a + x + undeclared;
                class E {
                    int e = c + count;
                    int e = b;
                }
            }
        }
    }

    static class S {
        int s = count;
        int s = x;
    }
}

class Twice {
    int first;

    int one() { Twice t = this; return t.first; }
}

class Twice {
    int second;

    int two() { Twice t = this; return t.second; }
}
