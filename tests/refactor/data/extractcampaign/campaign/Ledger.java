package campaign;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

public class Ledger {
    private final List<String> entries = new ArrayList<String>();
    private int balance;

    public Ledger(int opening) {
        balance = opening;
        entries.add("open " + opening);
    }

    int post(int[] amounts) {
        int posted = 0;
        for (int i = 0; i < amounts.length; i++) {
            int amount = amounts[i];
            if (amount == 0) {
                continue;
            }
            if (amount < -1000) {
                entries.add("refused " + amount);
                break;
            }
            balance += amount;
            posted++;
            entries.add("post " + amount);
        }
        return posted;
    }

    String classify(int value) {
        String kind;
        if (value < 0) {
            kind = "debit";
        } else if (value == 0) {
            kind = "zero";
        } else {
            kind = "credit";
        }
        int weight;
        switch (kind.length()) {
        case 4:
            weight = 1;
            break;
        case 5:
            weight = 2;
            break;
        default:
            weight = 3;
        }
        String result = kind + ":" + weight;
        return result;
    }

    static <T> List<T> repeat(T item, int times) {
        List<T> out = new ArrayList<T>();
        int count = 0;
        while (count < times) {
            out.add(item);
            count++;
        }
        if (out.isEmpty()) {
            out.add(item);
        }
        return out;
    }

    static <K, V extends Comparable<V>> K largest(Map<K, V> map) {
        K best = null;
        V top = null;
        for (Map.Entry<K, V> e : map.entrySet()) {
            V v = e.getValue();
            if (top == null || v.compareTo(top) > 0) {
                top = v;
                best = e.getKey();
            }
        }
        return best;
    }

    int parseAll(String[] texts) {
        int sum = 0;
        int bad = 0;
        for (String t : texts) {
            int value;
            try {
                value = Integer.parseInt(t.trim());
            } catch (NumberFormatException e) {
                bad++;
                continue;
            } finally {
                entries.add("seen " + t);
            }
            sum += value;
        }
        System.out.println("bad " + bad);
        return sum;
    }

    static int search(int[][] grid, int wanted) {
        int found = -1;
        outer:
        for (int r = 0; r < grid.length; r++) {
            for (int c = 0; c < grid[r].length; c++) {
                if (grid[r][c] == wanted) {
                    found = r * 10 + c;
                    break outer;
                }
                if (grid[r][c] > wanted) {
                    continue outer;
                }
            }
        }
        return found;
    }

    static String digits(int n) {
        StringBuilder sb = new StringBuilder();
        int rest = n;
        int steps = 0;
        do {
            sb.insert(0, rest % 10);
            rest = rest / 10;
            steps++;
        } while (rest > 0);
        int last;
        if (steps > 2) {
            last = 1;
        } else {
            last = 0;
        }
        sb.append('/').append(steps).append('/').append(last);
        return sb.toString();
    }

    int settle(int limit) {
        int total = 0;
        int round = 0;
        int carry = 0;
        while (true) {
            round++;
            if (round > limit) {
                break;
            }
            int step = round * 2 + carry;
            if (step % 3 == 0) {
                carry = 1;
                continue;
            }
            carry = 0;
            total += step;
        }
        balance -= total;
        return total;
    }

    static Map<String, Integer> tally(String text) {
        Map<String, Integer> counts = new HashMap<String, Integer>();
        String[] words = text.split(" ");
        for (int i = 0; i < words.length; i++) {
            String w = words[i];
            if (w.length() == 0) {
                continue;
            }
            Integer old = counts.get(w);
            int next;
            if (old == null) {
                next = 1;
            } else {
                next = old + 1;
            }
            counts.put(w, next);
        }
        return counts;
    }

    String report() {
        StringBuilder sb = new StringBuilder();
        int shown = 0;
        for (String e : entries) {
            if (shown >= 6) {
                sb.append("...");
                break;
            }
            sb.append(e).append(';');
            shown++;
        }
        sb.append(" balance=").append(balance);
        return sb.toString();
    }

    public static void main(String[] args) {
        Ledger l = new Ledger(100);
        System.out.println(l.post(new int[] {5, 0, -3, 7, -2000, 9}));
        System.out.println(l.classify(-4) + " " + l.classify(0) + " " + l.classify(12));
        System.out.println(repeat("ab", 3) + " " + repeat(7, 0));
        Map<String, Integer> m = tally("a b  a c b a");
        System.out.println(largest(m) + " " + m.get("a") + " " + m.get("b"));
        System.out.println(l.parseAll(new String[] {"4", "x", " 6", "y"}));
        System.out.println(search(new int[][] {{1, 2, 9}, {3, 4, 5}}, 4) + " " + search(new int[][] {{9}}, 1));
        System.out.println(digits(1234) + " " + digits(7));
        System.out.println(l.settle(7));
        System.out.println(l.report());
    }
}
