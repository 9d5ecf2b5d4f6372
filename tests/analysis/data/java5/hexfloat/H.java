package hexfloat;

class H {
    double d = 0x1.0p-53;
    double e = 0x1p3;
    float f = 0x1.8p1f;
    double g = 0X1P+2D;
    double h = 0x.8p1;
    double sum = d + e + f + g + h;
}
