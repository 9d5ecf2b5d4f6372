package p;

class Timer {
}
