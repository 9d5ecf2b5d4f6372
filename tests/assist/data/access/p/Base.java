package p;

public class Base {
    public int pubF;
    protected int protF;
    int pkgF;
    private int privF;
    public static int pubS;
    protected static int protS;
    static int pkgS;
    private static int privS;

    public int pubM() { return 0; }
    protected int protM() { return 0; }
    int pkgM() { return 0; }
    private int privM() { return 0; }
    protected static int protSM() { return 0; }

    int own() {
        return this.pubF; // site own
    }

    public static class Friend {
        int use(Base b) {
            return b.pubF; // site friend
        }
    }
}
