function f(a, b) { return a; }
function f() {}
function f() { function g() {} }
