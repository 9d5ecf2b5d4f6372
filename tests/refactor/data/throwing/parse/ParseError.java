package parse;

// A checked failure of the reader, with the place where it happened.
public class ParseError extends Exception {
    private final int offset;

    public ParseError(String message, int offset) {
        super(message + " at " + offset);
        this.offset = offset;
    }

    public int offset() {
        return offset;
    }
}
