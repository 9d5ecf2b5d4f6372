package app;

public class Summer implements Fold<Integer, String, Long> {
    public Integer fold(Integer acc, Long item, String extra) {
        return Integer.valueOf(acc.intValue() + item.intValue() + extra.length());
    }

    public Integer fold(Integer acc, String item, String extra) {
        return acc;
    }
}
