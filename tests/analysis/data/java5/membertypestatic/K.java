package membertypestatic;

class K {
    enum Kind { A }

    static Kind k() {
        return Kind.A;
    }
}
