package p;

// A class of the base's package that extends it through a class of another package.
class Grand extends q.Sub {
    int bare() {
        return pubF; // site grandbare
    }

    int viaThis() {
        return this.pubF; // site grandthis
    }
}
