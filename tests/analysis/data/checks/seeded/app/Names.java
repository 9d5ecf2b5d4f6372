package app;

import java.util.List;

public class Names {
    private int count;

    public int size(List<String> list) {
        java.util.List<String> copy = list;
        return copy.size() + count + missing;
    }

    public void run() {
        undefinedCall(count);
        Strin text = "a";
    }
}
