// Loaded when Main.run first calls it: its breakpoints wait for its class prepare.
class Later {
    static int twice(int v) {
        int w = v * 2;
        return w;
    }
}
