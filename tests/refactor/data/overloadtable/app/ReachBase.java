package app;

public class ReachBase {
    String i(CharSequence s) {
        return "ReachBase.i(CharSequence)";
    }
}
