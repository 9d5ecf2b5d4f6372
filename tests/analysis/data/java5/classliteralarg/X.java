package classliteralarg;

class X {
    String f(byte b) {
        return "";
    }

    String f(Class<?> c) {
        return "";
    }

    int g() {
        return f(String.class).length();
    }
}
