package demo.lexing;

import java.util.List;
import java.util.Map; // trailing comment
import static java.lang.Math.max;

import java.io.File;

/**
 * A class with documentation keywords: @param value, @return and a bad @bogus one.
 * @see Other
 */
public class Imports extends Base implements Runnable {
    private static final String TEXT = "text with \"quotes\" and \\ backslash";
    private char letter = 'x';
    private char quote = '\'';
    private int number = 0x1F + 3.5e-2f + .5 + 10L;
    Imports next; // the declared class name marks its lines
    /* a block comment
       over two lines */
    public void run() {
        if (number > 0) {
            number++;
        } else {
            number--;
        }
    }
}
