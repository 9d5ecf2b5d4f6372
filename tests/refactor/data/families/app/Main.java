package app;

public class Main {
    public static void main(String[] args) {
        Attr[] all = {new Element(), new Named(), new Resolved(), new Mux()};
        for (Attr a : all) {
            Attr p = a.parent();
            System.out.println(a.getClass().getSimpleName() + " " + (p == null ? "-" : ((Style) p).name()));
        }
    }
}
