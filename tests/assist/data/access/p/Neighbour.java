package p;

class Neighbour {
    int use(Base b) {
        return b.pubF; // site neighbour
    }
}
