package interfaceconstant;

interface C {
    int X = 1;
}

class I implements C {
    static int s() {
        return X;
    }
}
