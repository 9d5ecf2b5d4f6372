package typeargsubst;

import java.util.List;
import java.util.Map;

class Box<T> {
    T value;

    T get() {
        return value;
    }
}

class G {
    int f(java.util.List<String> l) {
        return l.get(0).length();
    }

    int g(Box<String> b) {
        return b.get().length() + b.value.length();
    }

    int h(Map<String, List<String>> m) {
        return m.get("a").get(0).length();
    }
}
