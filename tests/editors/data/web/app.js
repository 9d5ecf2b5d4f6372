function Point(x, y) {
  this.x = x;
  this.y = y;
}
function area(width, height) { return width * height; }
var origin = new Point(0, 0);
var size = area(2, 3);

