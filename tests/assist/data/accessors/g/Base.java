package g;

public abstract class Base implements Named {
    public abstract int size();

    public void clear() {
    }
}
