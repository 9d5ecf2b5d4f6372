var a = 1, b;
var c
var d = e, f = g
