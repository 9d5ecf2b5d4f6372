package app;

// A subclass of a member class: its constructor calls the superclass constructor through an
// instance of the outer class.
public class Ext extends Outer<String>.Inner {
    public Ext(Outer<String> o) {
        o.super(11);
    }
}
