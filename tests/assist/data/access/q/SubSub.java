package q;

class SubSub extends Sub {
}
