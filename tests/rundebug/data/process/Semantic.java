// Type errors and lint warnings for the error list.
import java.util.ArrayList;
import java.util.List;

public class Semantic {
    void f() {
        List raw = new ArrayList();
        raw.add("x");
        undefinedCall();
    }

    int g() {
        return "text";
    }
}
