package zoo;

import java.util.ArrayList;
import java.util.List;

public abstract class Animal {
    protected final String name;
    protected int legs, age = 1;
    static final String KINGDOM = "animalia";

    protected Animal(String name, int legs) {
        this.name = name;
        this.legs = legs;
    }

    public abstract String sound();

    public String describe() {
        return name + " says " + sound() + " on " + legs + " legs";
    }

    public List<String> tags() {
        List<String> tags = new ArrayList<>();
        tags.add(KINGDOM);
        return tags;
    }
}
