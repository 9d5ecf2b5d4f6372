class Folded {
void inner() {
int a = 1;
if (a > 0) {
a--;
}
}
}
