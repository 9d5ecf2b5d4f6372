package q;

import java.io.PrintStream;

public class Sub extends p.Base {
    int viaThis() {
        return this.pubF; // site this
    }

    int viaSub(Sub s) {
        return s.pubF; // site sub
    }

    int viaSubSub(SubSub t) {
        return t.pubF; // site subsub
    }

    int viaBase(p.Base b) {
        return b.pubF; // site base
    }

    int viaSuper() {
        return super.pubF; // site super
    }

    int bare() {
        return pubF; // site bare
    }

    static int viaType() {
        return p.Base.pubS; // site type
    }

    int viaStream(PrintStream ps) {
        return ps.hashCode(); // site stream
    }

    class Inner {
        int fromInner(Sub s) {
            return s.pubF; // site inner
        }
    }
}
