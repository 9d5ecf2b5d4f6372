package app;

public interface Mutable extends Attr {
    void set(String k);
}
