function f(a,) {}
function g() { case }
function h(a b) {}
