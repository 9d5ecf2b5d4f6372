package app;

public class Mux implements Attr {
    public Attr parent() {
        return null;
    }
}
