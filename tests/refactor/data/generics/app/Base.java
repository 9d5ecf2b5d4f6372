package app;

import java.util.Comparator;

public abstract class Base implements Comparator<Integer> {
    public String describe() {
        return "by " + getClass().getSimpleName();
    }
}
