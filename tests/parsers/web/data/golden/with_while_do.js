with (o) x;
while (a) b;
do x; while (c)
y
