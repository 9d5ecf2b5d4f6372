package shop.util;

/** Two values of any types. */
public class Pair<A, B> {
    private final A first;
    private final B second;

    public Pair(A first, B second) {
        this.first = first;
        this.second = second;
    }

    public A getFirst() {
        return first;
    }

    public B getSecond() {
        return second;
    }

    public <C> Pair<A, C> withSecond(C value) {
        return new Pair<A, C>(first, value);
    }

    public Pair<B, A> swapped() {
        return new Pair<B, A>(second, first);
    }

    public String toString() {
        return "(" + first + ", " + second + ")";
    }
}
