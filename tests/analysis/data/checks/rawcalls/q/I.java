package q;

public interface I {
    S[] getGroup();
}
