// A call chain as deep as its argument, for the frames of a deep stop.
public class Deep {
    static int down(int n, String tag) {
        if (n == 0) {
            return stop(n);
        }
        int local = n * 3;
        return down(n - 1, tag) + local;
    }

    static int stop(int n) {
        return n + 1;               //@deep-stop
    }

    public static void main(String[] args) {
        int depth = Integer.parseInt(args[0]);
        for (int round = 0; round < Integer.parseInt(args[1]); ++round)
            System.out.println(down(depth, "t"));
    }
}
