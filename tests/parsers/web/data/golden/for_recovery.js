for (a + b in o) x;
for (a, b in o) y;
for (var a, b in c) z;
