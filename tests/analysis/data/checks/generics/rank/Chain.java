package rank;

import java.util.ArrayList;
import java.util.List;

// Member classes named through a generic outer type and created through an outer instance.
public class Chain<E> {
    class Link {
        final E value;

        Link(E value) {
            this.value = value;
        }
    }

    static class Stats {
        static int created;
    }

    private final List<Chain<E>.Link> links = new ArrayList<Chain<E>.Link>();

    Chain<E>.Link append(Chain<E> owner, E value) {
        Chain<E>.Link link = owner.new Link(value);
        links.add(link);
        Chain.Stats.created++;
        return link;
    }

    int size() {
        return links.size() + Chain.Stats.created;
    }
}
