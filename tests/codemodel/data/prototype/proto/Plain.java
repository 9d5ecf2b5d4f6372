package proto;

import java.io.File;
import java.lang.reflect.Method;
import java.util.List;

public class Plain {
    public List<String> names;
    protected File file;
    int[] counts;
    public static Method method;

    public Plain() {}
    public Plain(File base, int depth) {}

    public int count() { return 1; }
    public char letter() { return 'a'; }
    public String text() { return ""; }
    public int[] numbers() { return null; }
    public String[][] table() { return null; }
    public List<String> select(List<File> files, int[][] grid) { return null; }
    public void run() {}
    public static String join(String separator, Object... parts) { return null; }
    public static Method find(Class<?> type, String name) { return null; }
    protected native long address();
}
