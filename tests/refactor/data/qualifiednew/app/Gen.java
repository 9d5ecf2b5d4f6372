package app;

// Qualifiers of other shapes: a type variable, a cast, an array element, a conditional.
public class Gen {
    static <O extends Outer<String>> int make(O o) {
        return o.new Inner(5).get();
    }

    static int cast(Object x) {
        return ((Outer<?>) x).new Inner(6).get();
    }

    static int element(Outer<String>[] xs) {
        return xs[0].new Inner(7).get();
    }

    static int either(boolean b, Outer<String> x, Outer<String> y) {
        return (b ? x : y).new Inner(8).get();
    }
}
