a.b(c)[d];
new Foo(1, 2);
new a.b();
f();
x = function (x) {};
y = function g() {};
