a.if;
f(a b);
a[];
new new X;
