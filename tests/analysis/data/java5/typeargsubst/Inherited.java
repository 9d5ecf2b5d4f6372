package typeargsubst;

import java.util.ArrayList;

class Names extends ArrayList<String> {
    int first() {
        return get(0).length() + iterator().next().length();
    }
}

class Pair<A, B> {
    A a;
    B b;

    A first() {
        return a;
    }
}

class Named<T> extends Pair<String, T> {
}

class Base<M> {
    M model;

    M getModel() {
        return model;
    }
}

class Sorter<M extends CharSequence> extends Base<M> {
    int size() {
        return getModel().length() + model.length();
    }
}

class Uses {
    int f(Names n, Named<Integer> p) {
        return n.get(0).length() + p.first().length() + p.b.intValue() + p.a.length();
    }
}
