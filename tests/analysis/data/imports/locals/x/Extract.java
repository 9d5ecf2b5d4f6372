package x;

class Extract {
    int field;

    int m(int param) {
        int a = 1;
        int b = 2;
        int sum = a + param;
        int local = sum + a + field;
        sum = local + b + a;
        return sum;
    }
}
