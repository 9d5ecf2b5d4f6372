package app;

public class Main {
    public static void main(String[] args) {
        Writer writer = new Writer();
        Visitor visitor = writer;
        visitor.visitLdcInsn("a");
        writer.visitLdcInsn(Integer.valueOf(1));
        System.out.println(writer.out);
        System.out.println(visitor.visitArray(new int[] {1, 2}, "x") + writer.visitArray(new int[0]));
        Base base = new Derived();
        System.out.println(base.size(3) + new Base().size(4));
        System.out.println(base.label(new String[] {"p", "q"}));
        Changes changes = new Changes();
        changes.intervalAdded(null);
        changes.run();
        System.out.println(changes.count);
    }
}
