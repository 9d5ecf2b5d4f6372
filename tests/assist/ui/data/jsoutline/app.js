// The script outline's fixture: a constructor whose members are its parameters, an object
// that refers back to itself, and the global aliases.
function Point(x, y) {
  this.x = x;
  this.y = y;
}

var origin = new Point(0, 0);

var a = { name: "a" };
a.self = a;
a.me = a;
a.next = { back: a };

var self = window;

function area(width, height) {
  var product = width * height;
  return product;
}
