a
++b
a ++;
-+x;
typeof a.b;
!f();
void 0, delete o.p;
