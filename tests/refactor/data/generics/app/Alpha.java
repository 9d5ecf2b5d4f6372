package app;

public class Alpha implements Order<String> {
    public int compare(String a, String b) {
        return a.compareTo(b);
    }
}
