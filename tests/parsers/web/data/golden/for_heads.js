for (;;) x;
for (var i = 0; i < n; i++) {}
for (k in o) f(k);
for (var k in o) g(k);
for (var k = 0 in o) h(k);
for (a, b; c; ) d;
for (x in a in b) e;
