package app;

public class Descending extends Base {
    public int compare(Integer a, Integer b) {
        return b.intValue() - a.intValue();
    }
}
