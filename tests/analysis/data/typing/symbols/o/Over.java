package o;

public class Over {
    int[] values = new int[4];

    static <T> T same(T value) {
        return value;
    }

    int take(String s) { return 1; }
    int take(int a, int b) { return 2; }
    int put(long v) { return 3; }
    int put(int v) { return 4; }
    int put(String s, int v) { return 5; }

    int join(String first, String... rest) { return rest.length; }

    enum Mode { ON, OFF }

    Mode mode = Mode.ON;

    int modeValue() {
        switch (mode) {
        case ON:
            return 1;
        default:
            return 0;
        }
    }

    int use() {
        int r = take(same("x"));
        r += take(1, 2);
        r += put(1);
        r += put(1L);
        r += put("s", 2);
        r += values[0];
        r += join("a", "b", "c") + join("a") + String.format("%d %s", 1, "x").length();
        return r + new Over().values.length;
    }
}
