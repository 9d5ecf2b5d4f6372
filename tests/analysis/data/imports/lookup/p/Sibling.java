package p;

class Sibling {
}
