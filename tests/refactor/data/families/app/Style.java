package app;

public interface Style extends Mutable {
    String name();
}
