package app;

import java.util.AbstractList;
import java.util.ArrayList;
import java.util.List;

public class Names extends AbstractList<String> {
    private final List<String> items = new ArrayList<String>();

    public String get(int index) {
        return items.get(index);
    }

    public int size() {
        return items.size();
    }

    public void add(int index, String element) {
        items.add(index, element.toUpperCase());
    }
}
