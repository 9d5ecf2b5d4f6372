lbl: for (;;) {}
a: 1
a ? b : c
