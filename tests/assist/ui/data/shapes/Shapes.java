package shapes;

import java.util.List;

public class Shapes {
    public static final int LIMIT = 10;
    private int count;
    protected String label;
    double ratio;

    public Shapes() {
    }

    private Shapes(int count) {
        this.count = count;
    }

    public int area() {
        return count;
    }

    protected void grow(int by, List<String> notes) {
    }

    private static void reset() {
    }

    static int compare(Shapes a, Shapes b) {
        return 0;
    }

    public static class Box {
        private final double width;
        private final double height;

        public Box(double width, double height) {
            this.width = width;
            this.height = height;
        }

        public double volume(double depth) {
            return width * height * depth;
        }
    }

    private class Cursor {
        int position;

        void move() {
        }
    }

    protected interface Visitor {
        void visit(Box box);
    }

    enum Colour {
        RED, GREEN;

        private int code;

        int code() {
            return code;
        }
    }
}

class Helper {
    int[] values;

    String[] names(int n) {
        return new String[n];
    }
}
