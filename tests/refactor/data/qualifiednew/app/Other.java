package app;

// A class with a member class of the same simple name as Outer's.
public class Other {
    public class Inner {
        public int get() {
            return 100;
        }
    }

    int both(Outer<String> o) {
        return o.new Inner(1).get() + new Inner().get();
    }
}
