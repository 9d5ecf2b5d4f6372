package shop.util;

import java.util.List;

/** Small text helpers. */
public final class Strings {
    private Strings() {
    }

    public static String join(String separator, String... parts) {
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < parts.length; i++) {
            if (i > 0) {
                b.append(separator);
            }
            b.append(parts[i]);
        }
        return b.toString();
    }

    public static String join(String separator, List<String> parts) {
        return join(separator, parts.toArray(new String[parts.size()]));
    }

    public static String pad(String text, int width) {
        String result = text;
        while (result.length() < width) {
            result = result + " ";
        }
        return result;
    }

    public static String pad(int number, int width) {
        return pad(String.valueOf(number), width);
    }

    public static int count(String text, char c) {
        int n = 0;
        for (int i = 0; i < text.length(); i++) {
            if (text.charAt(i) == c) {
                n++;
            }
        }
        return n;
    }
}
