package p;

import java.util.*;
import java.util.*;
import java.awt.List;
import q.Helper;
import q.Outer.Inner;
import static java.lang.Math.max;
import static java.lang.Math.max;
import static java.util.Collections.*;

public class Main {
    List awtList;
    Map<String, String> map;
    String text;
    Helper helper;
    Inner inner;
    Timer timer;
    Sibling sibling;

    int use() {
        return max(1, 2) + emptyList().size();
    }
}
