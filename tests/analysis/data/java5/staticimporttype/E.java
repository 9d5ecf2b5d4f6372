package staticimporttype;

import static java.util.Map.Entry;

class E {
    int f(Entry<String, String> e) {
        return e.getKey().length();
    }
}
