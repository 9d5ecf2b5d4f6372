try {}
x;
