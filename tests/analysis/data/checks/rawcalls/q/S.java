package q;

public class S {
    public static String[] splitClassname(String s) {
        return new String[] { "", s };
    }
}
