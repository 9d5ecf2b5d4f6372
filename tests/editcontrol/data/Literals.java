public class Literals {
    void values() {
        int[] a = {1, 2, 3};
        double d = 1.5e+10 + 0.25 - 7e-3;
        long big = 123456789L, hex = 0xCAFEbabeL;
        String s = "esc\ttab\u00e9 é";
        char b = '\\', q = '"', u = '\u0041';
        label: for (int i = 0; i < 10; i += 2) { continue label; }
        x = y /z/ w;
        x = (y) / z;
        String t = "a" + 'b' + "\'" ;
    }
}
