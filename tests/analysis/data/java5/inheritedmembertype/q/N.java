package inheritedmembertype.q;

import inheritedmembertype.p.M;

class N extends M {
    void f(Listener l) {
        l.changed();
    }
}
