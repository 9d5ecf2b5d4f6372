package geo;

public interface Shape {
    double area();
}
