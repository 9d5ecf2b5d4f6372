package shop.app;

/** Texts of numbers and things, chosen by overload. */
public class Format {
    private final String currency;
    private int calls;

    public Format(String currency) {
        this.currency = currency;
    }

    public String format(int cents) {
        calls++;
        return currency + (cents / 100) + "." + pad2(cents % 100);
    }

    public String format(long cents) {
        calls++;
        return currency + (cents / 100) + "." + pad2((int) (cents % 100)) + "L";
    }

    public String format(double value) {
        calls++;
        return String.valueOf(Math.round(value * 100) / 100.0);
    }

    public String format(Object value) {
        calls++;
        return "<" + value + ">";
    }

    public String format(String pattern, Object... args) {
        calls++;
        return String.format(pattern, args);
    }

    static String pad2(int n) {
        return n < 10 ? "0" + n : String.valueOf(n);
    }

    public int calls() {
        return calls;
    }
}
