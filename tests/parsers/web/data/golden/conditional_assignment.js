a = b = c;
a.b += 1;
x >>>= 2;
(a) = 1;
f() = 1;
1 = 2;
a ? b : c ? d : e;
a, b, c;
