package shop.model;

public class Book extends Item {
    public enum Cover { HARD, SOFT }

    private final Cover cover;
    private final String[] authors;

    public Book(String name, long price, Cover cover, String... authors) {
        super(name, price);
        this.cover = cover;
        this.authors = authors;
    }

    public Cover getCover() {
        return cover;
    }

    public int authorCount() {
        return authors.length;
    }

    public boolean isHardCover() {
        switch (cover) {
        case HARD:
            return true;
        default:
            return false;
        }
    }
}
