package zoo;

import java.util.Map;
import java.util.TreeMap;

public class Keeper {
    public static final String TITLE = "keeper";
    private final Map<String, Integer> fed = new TreeMap<>();
    protected String shift = "day";
    int rounds;

    public void feed(Animal a, int portions) {
        fed.merge(a.name, portions, Integer::sum);
        rounds++;
    }

    public int total() {
        int sum = 0;
        for (int v : fed.values())
            sum += v;
        return sum;
    }

    public String report() {
        return TITLE + " " + shift + " " + rounds + " " + fed + " total " + total();
    }

    public void swapShift() {
        shift = shift.equals("day") ? "night" : "day";
    }

    static class Helper extends Keeper {
        int helped;

        Helper(int helped) {
            this.helped = helped;
        }

        public int total() {
            return super.total() + helped;
        }

        public String badge() {
            return "helper " + helped + " of " + TITLE;
        }
    }

    public static class Shed {
        final int size;
        public int doors = 1, windows = 2;

        public Shed(int size) {
            this.size = size;
        }

        public int openings() {
            return doors + windows;
        }

        public String plan() {
            return "shed " + size + " with " + openings() + " openings";
        }
    }
}
