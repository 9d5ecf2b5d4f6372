package receivers;

class ClassLiterals {
    int f() {
        return boolean.class.getName().length() + int[].class.getName().length() + void.class.getName().length();
    }
}
