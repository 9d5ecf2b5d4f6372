package zoo;

public class Bird extends Animal {
    public static final int WINGS = 2;
    double span = 0.5, height;
    boolean flying;

    public Bird(String name, double span) {
        super(name, 2);
        this.span = span;
    }

    public String sound() {
        return flying ? "tweet" : "chirp";
    }

    public void fly(double to) {
        flying = true;
        height = Math.max(height, to);
    }

    public String flight() {
        return name + " " + (flying ? "at " + height : "landed") + " span " + span * WINGS;
    }
}
