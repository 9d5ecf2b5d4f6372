package app;

public class Base {
    public int size(final int count) {
        return count;
    }

    protected String label(String[] parts) {
        return parts[0];
    }
}
