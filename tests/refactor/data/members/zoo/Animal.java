package zoo;

public class Animal {
    public String sound() {
        return "...";
    }
}
