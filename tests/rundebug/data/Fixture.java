// Debuggee of the debugger engine's tests. The //@ markers name lines the tests stop at.
public class Fixture {
    static int counter = 7;
    int field = 42;
    String name = "fixture";

    static int f(int x) {
        int y = x * 2;              //@f-first
        return y + 1;               //@f-return
    }

    static int g(int a, String s) {
        int r = f(a + 1);           //@g-call
        return r;                   //@g-return
    }

    int values(long big) {
        byte b = -1;
        char c = 'A';
        boolean flag = true;
        short sh = -3;
        float fl = 1.5f;
        double d = 2.25;
        String text = "hi \"there\"";
        int[] ints = new int[5];
        ints[2] = 9;
        String[][] grid = new String[3][];
        Fixture self = this;
        Object nothing = null;
        return b + c + ints.length; //@values-stop
    }

    static void mark(int v) {
        int m = v + counter;        //@mark
        counter = m;
    }

    public static void main(String[] args) {
        int total = g(3, "s");      //@main-g
        total += new Fixture().values(1234567890123L); //@main-values
        // a line without code     //@main-blank
        new NoVars().twice(() -> mark(5)); //@main-novars
        Later.run(total);           //@main-later
        System.out.println("total " + total);
    }
}
