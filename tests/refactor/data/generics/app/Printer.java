package app;

public class Printer implements Visitor<String> {
    final StringBuilder out = new StringBuilder();

    public void visit(String item, int depth) {
        out.append(depth).append(':').append(item).append(';');
    }
}
