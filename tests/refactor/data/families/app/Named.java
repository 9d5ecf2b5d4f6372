package app;

public class Named implements Style {
    public void set(String k) {
    }

    public String name() {
        return "named";
    }

    public Attr parent() {
        return new Resolved();
    }
}
