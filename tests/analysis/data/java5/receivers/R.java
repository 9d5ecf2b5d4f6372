package receivers;

class R {
    int f(String c, Object t) {
        return ("a" + "b").length() + (c == null ? "" : c).length() + ((Object[]) t).length + ((String) t).length();
    }
}
