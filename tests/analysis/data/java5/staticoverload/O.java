package staticoverload;

class O {
    String d() {
        return "";
    }

    static String d(int i) {
        return "";
    }

    static String g() {
        return d(1);
    }
}
