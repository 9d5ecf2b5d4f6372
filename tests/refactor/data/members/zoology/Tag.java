package zoology;

public class Tag {
    private final String text;

    public Tag(String text) {
        this.text = text;
    }

    public String text() {
        return text;
    }
}
