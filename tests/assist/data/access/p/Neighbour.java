package p;

class Neighbour {
    int use(Base b) {
        return b.pubF; // site neighbour
    }

    int useSub(q.Sub s) {
        return s.pubF; // site neighboursub
    }

    static int useSubType() {
        return q.Sub.pubS; // site neighboursubtype
    }
}
