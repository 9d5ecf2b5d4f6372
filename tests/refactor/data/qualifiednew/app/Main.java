package app;

public class Main {
    static Outer<String> outer() {
        return new Outer<String>("ab");
    }

    public static void main(String[] args) {
        Outer<String> o = outer();
        Holder h = new Holder();
        Outer<String>.Inner a = o.new Inner();
        Outer.Inner b = outer().new Inner(2);
        Outer<String>.Node<Long> n = o.new Node<Long>(5L);
        Outer.Inner c = o.new Inner(4) {
            @Override
            public int get() {
                return super.get() * 10;
            }
        };
        Outer.Inner d = new Sub().new Inner(7);
        Outer.Inner e = h.outer.new Inner(8);
        Outer.Inner f = h.outer().new Inner(9);
        System.out.println(a.get() + " " + b.get() + " " + n.show() + " " + c.get() + " " + d.get() + " " + e.get() + " " + f.get());
        System.out.println(o.own().get() + " " + o.new Helper().make().get() + " " + new Other().both(o) + " " + new Ext(o).get());
    }
}
