package shop.util;

import java.util.Comparator;

/** Orders texts by length, then alphabetically. */
public class ByLength implements Comparator<String> {
    public int compare(String a, String b) {
        int byLength = a.length() - b.length();
        if (byLength != 0) {
            return byLength;
        }
        return a.compareTo(b);
    }
}
