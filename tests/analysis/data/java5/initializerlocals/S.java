package initializerlocals;

class S {
    static int n;
    int m;

    static {
        int k = 3;
        n = k;
    }

    {
        int j = 4;
        m = j;
    }
}
