package app;

public class Main {
    public static void main(String[] args) {
        System.out.println(Text.join("-"));
        System.out.println(Text.join("-", "a"));
        System.out.println(Text.join("-", "a", "b", "c"));
        System.out.println(Text.join("+", new String[] {"x", "y"}));
        System.out.println(Text.wrap("(", ")"));
        System.out.println(Text.wrap("(", ")", "a", "b"));
        System.out.println(Text.first(1) + Text.first(2, "a", 3));
        System.out.println(Text.size(1) + Text.size(2, "a", 3));
    }
}
