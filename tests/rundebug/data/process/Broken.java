// Syntax errors for the error list: a tab before the error, a non-ASCII literal in an excerpt.
public class Broken {
    void f() {
        String s = "Grüße";
	int x = 1
    }

    void g() {
        int y = 2 ^ 3 +;
    }
}
