package s;

public class Seeded {
    int t(int v) { return 1; }
    int t(String v) { return 2; }
    int h(byte v) { return 3; }
    int h(boolean v) { return 4; }

    int run(boolean flag) {
        return t(undeclared) + h(1) + t(1, 2) + t(flag & 1);
    }
}
