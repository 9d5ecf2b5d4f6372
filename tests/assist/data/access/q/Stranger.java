package q;

import java.io.PrintStream;

class Stranger {
    int viaBase(p.Base b) {
        return b.pubF; // site stranger
    }

    int viaStream(PrintStream ps) {
        return ps.hashCode(); // site strangerstream
    }

    int viaString(String s) {
        return s.length(); // site string
    }
}
