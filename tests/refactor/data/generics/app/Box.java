package app;

public class Box<T> {
    T value;

    public T put(T next, int times) {
        T old = value;
        value = next;
        return old;
    }
}
