package g;

class Empty {
}
