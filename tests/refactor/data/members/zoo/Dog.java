package zoo;

import java.io.Serializable;
import java.lang.reflect.Method;
import java.util.*;
import zoology.Tag;

/** A dog of the zoo. */
public class Dog extends Animal implements Serializable, Comparable<Dog> {
    public static final int LEGS = 4;
    private String name;
    protected int age, weight;

    public Dog(String name, int age) {
        this.name = name;
        this.age = age;
        this.weight = age * 3;
    }

    /** The dog's name. */
    public String getName() {
        return name;
    }

    @Override
    public final synchronized String sound() { // barks
        return "Woof";
    }

    public List<String> tricks() {
        List<String> list = new ArrayList<>();
        list.add("sit");
        return list;
    }

    public Tag tag() {
        return new Tag(getName() + "#" + LEGS);
    }

    public int methodCount() throws Exception {
        Method m = Dog.class.getMethod("getName");
        return m.getName().length() + weight;
    }

    @Override
    public int compareTo(Dog other) {
        return Integer.compare(age, other.age);
    }

    public static Dog of(String name) {
        return new Dog(name, 1);
    }

    private void secret() {
    }
}
