package q;

import java.io.OutputStream;
import java.io.PrintStream;

class MyStream extends PrintStream {
    MyStream(OutputStream out) {
        super(out);
    }

    int own() {
        return this.hashCode(); // site mystream
    }
}
