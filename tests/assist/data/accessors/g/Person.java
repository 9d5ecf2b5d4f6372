package g;

public class Person implements Named {
    private String name;
    private int count;
    private static int instances;
    private final long id = 1;
    public int age;

    public String getName() {
        return name;
    }

    public void rename(String other) {
        name = other;
    }
}
