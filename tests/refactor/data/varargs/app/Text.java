package app;

public class Text {
    static String join(String sep, String... parts) {
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < parts.length; i++) {
            if (i > 0)
                b.append(sep);
            b.append(parts[i]);
        }
        return b.toString();
    }

    static String wrap(String open, String close, String... words) {
        return open + join(" ", words) + close;
    }

    static int first(int base, Object... items) {
        return base;
    }

    static int size(int base, Object... items) {
        return items.length;
    }
}
