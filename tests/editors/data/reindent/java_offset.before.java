class Offset {
        void run() {
int x = 0;
if (x == 0) {
x++;
}
        }
}
