package app;

class Made {
    final String how;

    Made(Object o, int a) {
        how = "Made(Object, int)";
    }

    Made(CharSequence s) {
        how = "Made(CharSequence)";
    }
}

class Chained {
    final String how;

    Chained(double d, boolean b) {
        how = "Chained(double, boolean)";
    }

    Chained(long l) {
        how = "Chained(long)";
    }

    Chained() {
        this(3, true);
    }
}

class Parent {
    final String how;

    Parent(Object o, int a) {
        how = "Parent(Object, int)";
    }

    Parent(String s) {
        how = "Parent(String)";
    }
}

class Child extends Parent {
    Child() {
        super("c", 1);
    }
}

class Task {
    final String how;

    Task(Object o, boolean b) {
        how = "Task(Object, boolean)";
    }

    Task(CharSequence s) {
        how = "Task(CharSequence)";
    }
}

class Pair {
    final String how;

    Pair(Object a, String b) {
        how = "Pair(Object, String)";
    }

    Pair(String a) {
        how = "Pair(String)";
    }
}

class Own {
    final String how;

    Own(Object o) {
        how = "Own(Object)";
    }

    Own(String s, int n) {
        how = "Own(String, int)";
    }
}

class Picked {
    final String how;

    Picked(Object o) {
        how = "Picked(Object)";
    }

    Picked(CharSequence s) {
        how = "Picked(CharSequence)";
    }

    Picked(double d) {
        how = "Picked(double)";
    }

    Picked(long l) {
        how = "Picked(long)";
    }
}

class PickedChild extends Picked {
    PickedChild() {
        super(new StringBuilder("p"));
    }

    PickedChild(int i) {
        super(i);
    }
}

class Root {
    final String how;

    Root() {
        how = "Root()";
    }

    Root(String s) {
        how = "Root(String)";
    }
}

class Leaf extends Root {
    Leaf() {
        System.out.print("leaf ");
    }
}

class Bare extends Root {
}

public class Built {
    static void run() {
        System.out.println(new Made("a", 1).how);
        System.out.println(new Made("b").how);
        System.out.println(new Chained().how);
        System.out.println(new Chained(2L).how);
        System.out.println(new Child().how);
        System.out.println(new Parent("p").how);
        System.out.println(new Task("e", true) { }.how);
        System.out.println(new Task("f").how);
        System.out.println(new Pair("x", "y").how);
        System.out.println(new Pair("z").how);
        System.out.println(new Own("s").how);
        System.out.println(new Own("t", 1).how);
        Object any = "q";
        System.out.println(new Picked(new StringBuilder("sb")).how);
        System.out.println(new Picked(any).how);
        System.out.println(new Picked(7).how);
        System.out.println(new Picked(2.5).how);
        System.out.println(new Picked(new StringBuilder("an")) { }.how);
        System.out.println(new PickedChild().how);
        System.out.println(new PickedChild(8).how);
        System.out.println(new Leaf().how);
        System.out.println(new Bare().how);
    }
}
