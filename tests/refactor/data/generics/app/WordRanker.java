package app;

public class WordRanker implements Ranker<String> {
    public int rank(String[] items, String probe) {
        int below = 0;
        for (String item : items)
            if (item.compareTo(probe) < 0)
                below++;
        return below;
    }
}
