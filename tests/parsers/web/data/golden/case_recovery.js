switch (v) {
  case 1 a: b;
  case 2: c;
  default d: e;
}
after;
