package app;

public class Holder {
    final Outer<String> outer = new Outer<String>("held");

    Outer<String> outer() {
        return outer;
    }

    int counted() {
        // A local class: its binary name is Holder$1Count.
        class Count implements Comparable<Count> {
            public int compareTo(Count other) {
                return 0;
            }
        }
        return new Count().compareTo(new Count());
    }
}
