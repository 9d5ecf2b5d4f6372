package app;

public class Derived extends Base {
    @Override
    public int size(int count) {
        return count * 2;
    }

    @Override
    protected String label(final String[] parts) {
        return parts[parts.length - 1];
    }
}
