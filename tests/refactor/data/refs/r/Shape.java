package r;

public interface Shape {
    double area();
}
