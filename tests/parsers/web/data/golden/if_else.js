if (a) if (b) x; else y;
if (a) {} else {}
if (a) x
else y
