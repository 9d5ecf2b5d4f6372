package staticimporttype;

import java.util.Map.*;

class G {
    int f(Entry<String, String> e) {
        return e.getValue().length();
    }
}
