package proto;

public interface Shape extends Comparable<Shape>, java.io.Serializable {
    double area();
    default boolean empty() { return area() == 0; }
}
