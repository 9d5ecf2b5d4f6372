package app;

public class Resolved extends Mux implements Style {
    public void set(String k) {
    }

    public String name() {
        return "resolved";
    }
}
