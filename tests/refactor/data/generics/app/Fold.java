package app;

public interface Fold<R, A, B> {
    R fold(R acc, B item, A extra);
}
