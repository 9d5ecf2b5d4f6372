package app;

import java.io.FileNotFoundException;
import java.io.FileReader;
import java.io.IOException;
import java.io.StringReader;
import javax.swing.text.Document;
import javax.swing.text.PlainDocument;

public class Main {
    static int parse(String s) throws Fault {
        if (s.isEmpty())
            throw new Fault("empty");
        return s.length();
    }

    static void read(StringReader r) throws IOException {
        int n = r.read();
        System.out.println(n);
    }

    static void both(String s, StringReader r) throws Fault, IOException {
        int a = parse(s);
        int b = r.read();
        System.out.println(a + b);
    }

    static void caught(String s) throws IOException {
        try {
            System.out.println(parse(s));
        } catch (Fault f) {
            System.out.println("fault");
        }
        new FileReader("/dev/null").close();
    }

    static void thrower(int n) throws Fault {
        if (n < 0)
            throw new Fault("negative");
        System.out.println(n);
    }

    static String head(Document doc) throws javax.swing.text.BadLocationException {
        return doc.getText(0, 2);
    }

    static void count() {
        int v = Integer.parseInt("12");
        System.out.println(v);
    }

    public static void main(String[] args) throws Exception {
        System.out.println(parse("abc"));
        read(new StringReader("x"));
        both("ab", new StringReader("y"));
        caught("");
        thrower(3);
        PlainDocument doc = new PlainDocument();
        doc.insertString(0, "hello", null);
        System.out.println(head(doc));
        count();
    }
}
