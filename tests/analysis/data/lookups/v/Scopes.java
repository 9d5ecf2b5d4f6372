package v;

import java.util.ArrayList;
import java.util.List;
import java.util.logging.*;

import static java.lang.Math.max;

public class Scopes extends Base {
    int shadowed = 3;
    static int total;
    int field = inherited + counter;
    List<String> names = new ArrayList<String>();

    static int statics(int shadowed) {
        int local = shadowed + total + counter + max(1, 2);
        return local + staticBase();
    }

    int instance() {
        int field = this.field + shadowed;
        baseMethod();
        {
            int inner = field + inherited;
            total += inner;
        }
        for (int i = 0; i < field; i++) {
            int shadowed = i;
            total += shadowed;
        }
        class Local extends Base {
            int own = shadowed + field;

            int use() {
                return own + inherited + total + staticBase();
            }
        }
        Runnable r = new Runnable() {
            int anon = field + shadowed;

            public void run() {
                anon += shadowed + hashCode() + names.size();
                baseMethod();
            }
        };
        r.run();
        return new Local().use() + max(field, total);
    }

    static class Nested {
        int nestedField = total + counter;

        int get() {
            int max = nestedField;
            return max + staticBase() + Math.max(max, total);
        }

        class Deeper extends Nested {
            int deep = nestedField + total + get();
        }
    }

    class Inner extends ConsoleHandler {
        int level() {
            return getLevel().intValue() + shadowed + field + getErrorManager().hashCode();
        }
    }
}
