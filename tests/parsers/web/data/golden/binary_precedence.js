a - b - c;
a + b * c;
a * b + c;
a || b && c;
a < b == c;
a in b;
x = a instanceof B;
