package app;

public class Counter {
    private int count;

    public int first(String s) {
        count = s.length();
        return count;
    }

    void second() {
        int count = 2;
        this.count = count;
    }
}
