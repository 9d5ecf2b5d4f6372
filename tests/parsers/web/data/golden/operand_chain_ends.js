// An operand followed by each token that ends every operator chain, then by the tokens that
// carry the chain on; operands with errors inside; line ends between operand and operator.
f(a, b.c, d[0]);
x = [a, f(b), c.d];
y = {k: a.b, l: f(c)};
z = a ? b.c : d(e);
switch (s) { case a.b: f(c); }
{ g(h) }
g(a.b++, c--, d + e, f * 2, h in i, j instanceof K, l ? m : n, o = p, q += r)
g(a
++b)
g(a.b(c d), e)
g(a[b c], d)
g(a.(b), c)
g(function () { return a; }, new F(b), (c), "s", 1, /r/, null, this)
last.call(a)
