package app;

public class Sub extends Base {
    @Override
    int score(int a, int b, int c) {
        return super.score(a, b, c) + 1;
    }
}
