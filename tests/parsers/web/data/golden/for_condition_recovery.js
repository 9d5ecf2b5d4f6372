for (i = 0; i < ; i++) x;
for (i = 0; i; ) y;
