package app;

public class Holder {
    final Outer<String> outer = new Outer<String>("held");

    Outer<String> outer() {
        return outer;
    }
}
