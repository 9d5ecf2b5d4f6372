(a);
[];
[1,,2];
[1,];
[,];
'str';
/re/g;
null; true; false; this;
0x1F; 017; 1.5e3;
