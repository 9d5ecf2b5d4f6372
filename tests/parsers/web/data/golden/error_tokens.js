x = 0xg;
y = 1e;
z = "abc
