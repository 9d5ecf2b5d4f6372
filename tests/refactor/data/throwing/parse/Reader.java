package parse;

import java.io.IOException;
import java.util.ArrayList;
import java.util.List;

// Reads numbers, names and lists from a text: every way out of a failed read is a throw.
public class Reader {
    private final String text;
    private int at;

    public Reader(String text) {
        this.text = text;
    }

    public int number() throws ParseError {
        int start = at;
        while (at < text.length() && Character.isDigit(text.charAt(at)))
            at++;
        if (start == at) {
            String shown = at < text.length() ? "'" + text.charAt(at) + "'" : "the end";
            throw new ParseError("a digit expected, not " + shown, at);
        }
        return Integer.parseInt(text.substring(start, at));
    }

    public char expect(char wanted) throws ParseError {
        if (at < text.length() && text.charAt(at) == wanted)
            return text.charAt(at++);
        ParseError error = new ParseError("'" + wanted + "' expected", at);
        throw error;
    }

    public String name() {
        int start = at;
        while (at < text.length() && Character.isLetter(text.charAt(at)))
            at++;
        if (start < at)
            return text.substring(start, at);
        if (at >= text.length())
            throw new IllegalStateException("no name at the end");
        else
            throw new IllegalArgumentException("no name at " + at);
    }

    public List<Integer> list() throws ParseError {
        List<Integer> items = new ArrayList<Integer>();
        expect('[');
        while (true) {
            items.add(number());
            if (at < text.length() && text.charAt(at) == ']') {
                at++;
                return items;
            }
            expect(',');
        }
    }

    public int digitAt(int index) {
        try {
            return Integer.parseInt(text.substring(index, index + 1));
        } catch (NumberFormatException e) {
            throw new IllegalArgumentException("not a digit at " + index, e);
        }
    }

    public int kind(char c) {
        switch (c) {
        case '[':
            return 1;
        case ',':
            return 2;
        default:
            String shown = Character.isWhitespace(c) ? "blank" : String.valueOf(c);
            throw new IllegalArgumentException("unknown " + shown);
        }
    }

    public int skipTo(char wanted) {
        int count = 0;
        do {
            if (at >= text.length())
                throw new IllegalStateException("no " + wanted + " after " + count);
            count++;
        } while (text.charAt(at++) != wanted);
        return count;
    }

    public void close(boolean failed) throws IOException {
        try {
            if (failed)
                throw new IOException("failed before closing");
            at = text.length();
        } catch (IOException e) {
            at = -1;
            throw e;
        }
    }

    public int rest() {
        int left = text.length() - at;
        if (left >= 0)
            return left;
        synchronized (this) {
            at = text.length();
            throw new IllegalStateException("read past the end by " + -left);
        }
    }

    static class Checked {
        static int positive(int value) {
            if (value > 0)
                return value;
            int shown = -value;
            System.out.println("negative: " + shown);
            throw new ArithmeticException("not positive: " + shown);
        }
    }
}
