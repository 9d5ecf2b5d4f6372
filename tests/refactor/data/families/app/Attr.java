package app;

public interface Attr {
    Attr parent();
}
