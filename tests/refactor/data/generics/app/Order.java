package app;

public interface Order<T> {
    int compare(T a, T b);
}
