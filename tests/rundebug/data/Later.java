// Loaded only when Fixture.main reaches it, so its breakpoints wait for its class prepare.
class Later {
    static void run(int v) {
        int w = v + 1;              //@later-first
        System.out.println("later " + w);
    }
}
