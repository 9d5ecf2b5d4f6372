package enumargchain;

class C {
    enum Alignment { LEFT, RIGHT }

    Alignment getAlignment() {
        return Alignment.LEFT;
    }

    String f() {
        StringBuilder sb = new StringBuilder();
        return sb.append(getAlignment()).append("x").toString();
    }
}
