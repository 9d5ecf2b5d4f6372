a ? b c;
x;
a < );
a < = b;
a + b = c;
