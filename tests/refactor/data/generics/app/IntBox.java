package app;

public class IntBox extends Box<Integer> {
    public Integer put(Integer next, int times) {
        return super.put(Integer.valueOf(next.intValue() * times), times);
    }
}
