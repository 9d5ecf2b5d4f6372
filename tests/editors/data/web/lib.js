function libHelper(a) { return a; }
