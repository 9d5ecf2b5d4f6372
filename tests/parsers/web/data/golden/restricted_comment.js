function f() {
  return /* a comment
  over two lines */ x
}
y = 1 /* c */ + 2
