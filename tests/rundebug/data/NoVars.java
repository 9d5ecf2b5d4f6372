// Compiled without variable tables (javac -g:source,lines) by the tests.
class NoVars {
    int calls;

    void twice(Runnable r) {
        for (int i = 0; i < 2; ++i) {
            ++calls;
            r.run();                //@run
        }
    }
}
