function f() {}
{ function g() {} }
if (c) function h() {}
