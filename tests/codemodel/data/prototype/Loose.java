public class Loose {
    public String name;
    public Object value;
    public Loose(String name) {}
    public Integer size(String text, Object other) { return null; }
}
