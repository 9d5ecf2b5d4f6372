package staticimporttype;

import static java.util.Map.*;

class F {
    int f(Entry<String, String> e) {
        return e.getValue().length();
    }
}
