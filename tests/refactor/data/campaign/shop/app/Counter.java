package shop.app;

/** Counts by key letter. */
public class Counter {
    static int instances;
    int low = 0, high = 0, other;
    private final int[] byLetter = new int[26];

    public Counter() {
        instances++;
    }

    public void count(String text) {
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c >= 'a' && c <= 'z') {
                low++;
                byLetter[c - 'a']++;
            } else if (c >= 'A' && c <= 'Z') {
                high++;
                byLetter[c - 'A']++;
            } else {
                other++;
            }
        }
    }

    public int of(char letter) {
        char c = Character.toLowerCase(letter);
        return c >= 'a' && c <= 'z' ? byLetter[c - 'a'] : 0;
    }

    public int total() {
        return low + high + other;
    }
}
