package p;

import java.util.ArrayList;
import java.util.List;

public class Foo extends Base {
    public int x;
    public Foo next;
    public static int COUNT;
    public String name = "foo";

    public Foo() {
        super(1);
    }

    public Foo(int x) {
        this();
        this.x = x;
    }

    public Foo(String s) {
        super();
        name = s;
    }

    public static Foo make(int v) {
        return new Foo(v);
    }

    public int f(long v) { return 1; }
    public int f(String s) { return 2; }
    public int g(int v) { return 3; }
    public int g(String s) { return 4; }
    public int k(int v) { return 5; }
    public int k(boolean v) { return 6; }
    public int m(int v) { return 7; }
    public int m(String v) { return 8; }
    public Foo pick(int v) { return this; }
    public String pick(String s) { return s; }

    int use(int param) {
        int local = param + x;
        byte b = 1;
        Foo other = new Foo(2);
        int chain = other.next.next.x;
        int viaThis = this.x;
        int viaBase = baseField + Foo.COUNT;
        int s = Foo.make(3).x;
        int o1 = f(1);
        int o2 = g('a');
        int o3 = m(b + local);
        int o4 = k(local | 1);
        int o5 = g(b);
        java.util.List<String> list = new java.util.ArrayList<String>();
        int size = list.size();
        String v = String.valueOf(1);
        Class<?> c = Foo.class;
        List<String> imported = new ArrayList<String>();
        inherited();
        int picked = pick(1).x + pick("a").length() + String.valueOf(local).length();
        return picked + local + chain + viaThis + viaBase + s + o1 + o2 + o3 + o4 + o5 + size + imported.size() + v.length() + c.hashCode();
    }
}
