package shop.util;

public final class Prices {
    private Prices() {
    }

    public static long sum(long a, long b) {
        return a + b;
    }

    public static long scale(long price, int percent) {
        return price * percent / 100;
    }

    public static String format(long cents) {
        StringBuilder text = new StringBuilder();
        text.append(cents / 100).append('.');
        long rest = cents % 100;
        if (rest < 10)
            text.append('0');
        return text.append(rest).toString();
    }
}
