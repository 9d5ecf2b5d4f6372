package q;

import java.util.*;

// Arguments of calls on raw types: an element of a call's result, an assignment whose value
// comes from a generic method.
public class R {
    private I inst;

    int f(Set set, Vector<String> appletVector, Vector vector) {
        List list = new ArrayList();
        Iterator it = set.iterator();
        while (it.hasNext()) {
            String cname = (String) it.next();
            if (cname.indexOf("$") == -1)
                list.add(S.splitClassname(cname)[1]);
        }
        Object o = inst.getGroup()[0];
        String str;
        if (!appletVector.isEmpty()) {
            vector.add(str = appletVector.remove(0));
        }
        int n = 0;
        vector.add(n += 2);
        return list.size();
    }
}
