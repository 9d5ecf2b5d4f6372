import java.util.List;
class Outer { public int size() { return 0; } }
/*! Qt-style documentation comment */
/// line documentation comment
//// four slashes is an ordinary line comment
//! line documentation with a bang
/** ending at a line end */
abstract class Shapes {
    @Override
    public String toString() {
        String open = "not closed
        char c = 'a
        int half = total / 2;
        Object re = call(/ab[/]c\/d/gi, 1);
        int $cash = a$b + _c;
        return "";
    }

    static class Inner {
        Shapes owner;
    }
    /** @param x a keyword at the comment's end @*/
}
#define NOT_JAVA but a preprocessor style line
