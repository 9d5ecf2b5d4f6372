package app;

public class Main {
    public static void main(String[] args) {
        NarrowestOverload.run();
        Widening.run();
        Rewritten.run();
        Boxing.run();
        VariableArity.run();
        new Sub().run();
        Instance.run();
        Renamed.run();
        Swapped.run();
        Uses.run();
        BoxedBoolean.run();
        Reach.run();
        Built.run();
    }
}
