package app;

public class Element implements Mutable {
    public void set(String k) {
    }

    public Attr parent() {
        return new Named();
    }
}
