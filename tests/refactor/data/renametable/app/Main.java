package app;

public class Main {
    public static void main(String[] args) {
        InClass.run();
        Hierarchy.run();
        Outer.run();
        Imported.run();
        Overridden.run();
    }
}
