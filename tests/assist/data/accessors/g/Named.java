package g;

public interface Named {
    String getName();
}
