package app;

import java.util.Collections;
import java.util.Comparator;
import java.util.List;

public class Lists {
    static String sorted(List<String> words) {
        Collections.sort(words, new Comparator<String>() {
            public int compare(String a, String b) {
                return b.compareTo(a);
            }
        });
        return words.toString();
    }
}
