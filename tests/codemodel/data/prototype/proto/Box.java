package proto;

import java.util.Map;

public abstract class Box<T> extends java.util.AbstractList<T> implements java.util.RandomAccess, Missing, java.lang.reflect.InvocationHandler {
    public Map<String, java.util.List<T>> index;
    public Map.Entry<String, Integer> entry;
    public Thread.State state;
    public T top() { return null; }
    static { System.out.println(); }
}
