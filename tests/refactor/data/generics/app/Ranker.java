package app;

public interface Ranker<T extends Comparable<T>> {
    int rank(T[] items, T probe);
}
