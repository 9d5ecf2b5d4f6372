class A {
    void m(int k) {
        switch (k) { case 1: a(); case 2: default: b(); }
        switch (k) { case 1 + : x(); break; case 3: y(); }
        switch (k) { }
    }
}
