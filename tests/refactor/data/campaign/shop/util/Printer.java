package shop.util;

/** Prints what it visits, indented by depth. */
public class Printer implements Visitor<String> {
    private final StringBuilder out = new StringBuilder();
    private int lines;

    public void visit(String item, int depth) {
        for (int i = 0; i < depth; i++) {
            out.append("  ");
        }
        out.append(item).append('\n');
        lines++;
    }

    public void done(int count) {
        out.append("-- ").append(count).append(" items, ").append(lines).append(" lines\n");
    }

    public String text() {
        return out.toString();
    }
}
