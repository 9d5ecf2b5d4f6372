package app;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;

public class Main {
    public static void main(String[] args) {
        Printer printer = new Printer();
        Visitor<String> visitor = printer;
        visitor.visit("a", 1);
        printer.visit("b", 2);
        System.out.println(printer.out);

        Counter counter = new Counter();
        counter.visitAll(Arrays.asList(Integer.valueOf(3), Integer.valueOf(4)));
        counter.visit(Integer.valueOf(5), 0);
        System.out.println(counter.total);

        RawPrinter raw = new RawPrinter();
        raw.visit("xyz", 2);
        System.out.println(raw.sum);

        final StringBuilder seen = new StringBuilder();
        Visitor<Double> doubles = new Visitor<Double>() {
            public void visit(Double item, int depth) {
                seen.append(item.doubleValue() * depth);
            }
        };
        doubles.visit(Double.valueOf(1.5), 2);
        System.out.println(seen);

        Box<Integer> box = new IntBox();
        box.put(Integer.valueOf(6), 7);
        System.out.println(box.put(Integer.valueOf(1), 1) + " " + new IntBox().put(Integer.valueOf(2), 3));

        Ranker<String> ranker = new WordRanker();
        System.out.println(ranker.rank(new String[] {"b", "a", "d"}, "c"));

        Summer summer = new Summer();
        Fold<Integer, String, Long> fold = summer;
        System.out.println(fold.fold(Integer.valueOf(1), Long.valueOf(2), "abc") + " " + summer.fold(Integer.valueOf(9), "q", "r"));

        Order<String> alpha = new Alpha();
        Order<String> longer = new Order<String>() {
            public int compare(String a, String b) {
                return b.length() - a.length();
            }
        };
        System.out.println(alpha.compare("a", "b") + " " + longer.compare("a", "bb"));
        System.out.println(Lists.sorted(new ArrayList<String>(Arrays.asList("m", "z", "a"))));

        List<String> words = new ArrayList<String>(Arrays.asList("ccc", "a", "bb"));
        Collections.sort(words, new ByLength());
        System.out.println(words);

        List<Item> items = new ArrayList<Item>(Arrays.asList(new Item(3), new Item(1), new Item(2)));
        Collections.sort(items);
        System.out.println(items);

        Names names = new Names();
        names.add("x");
        names.add("y");
        System.out.println(names);

        List<Integer> numbers = new ArrayList<Integer>(Arrays.asList(Integer.valueOf(1), Integer.valueOf(3), Integer.valueOf(2)));
        Base order = new Descending();
        Collections.sort(numbers, order);
        System.out.println(numbers + " " + order.describe());
    }
}
