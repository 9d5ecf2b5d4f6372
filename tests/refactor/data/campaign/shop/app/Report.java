package shop.app;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

import shop.model.Circle;
import shop.model.Inventory;
import shop.model.Item;
import shop.model.Node;
import shop.model.Rect;
import shop.model.Shape;
import shop.model.Square;
import shop.util.ByLength;
import shop.util.Pair;
import shop.util.Printer;
import shop.util.Registry;
import shop.util.Strings;

/** Builds a report over a stock and some shapes. */
public class Report {
    private final Format format = new Format("$");
    private final EventBus bus = new EventBus();
    private final List<String> lines = new ArrayList<String>();

    public Report() {
        bus.subscribe(new Listener() {
            public void heard(String event, Object source) {
                lines.add("event " + event);
            }
        });
    }

    public void stock(Inventory inventory) {
        bus.publish("stock");
        for (Item item : inventory.byPrice()) {
            String price = format.format(item.getPrice());
            String total = format.format(item.total());
            lines.add(Strings.pad(item.getName(), 8) + price + " " + total);
        }
        Inventory.Stats stats = inventory.prices();
        lines.add("average " + format.format(stats.average()) + " max " + format.format(stats.max()));
        lines.add("value " + format.format(inventory.value()));
        for (String entry : inventory.log()) {
            lines.add(entry);
        }
    }

    public void shapes() {
        List<Shape> shapes = new ArrayList<Shape>();
        shapes.add(new Circle(1));
        shapes.add(new Rect(2, 3));
        shapes.add(new Square(2));
        shapes.add(new Square(1.5).scale(2));
        shapes.add(new Circle(0.5).scale(3.0));
        Collections.sort(shapes);
        for (Shape s : shapes) {
            lines.add(s.toString());
        }
        lines.add("made " + Shape.made());
        bus.publish("shapes", shapes);
    }

    public void names() {
        List<String> names = new ArrayList<String>();
        names.add("pear");
        names.add("fig");
        names.add("banana");
        names.add("kiwi");
        Collections.sort(names, new ByLength());
        lines.add(Strings.join(",", names));
        Registry<String, Integer> lengths = new Registry<String, Integer>();
        for (String n : names) {
            lengths.put(n, Integer.valueOf(n.length()));
        }
        lines.add("first " + lengths.find(0) + " missing " + lengths.find("plum", Integer.valueOf(-1)));
        Printer printer = new Printer();
        Node<String> root = new Node<String>("fruit");
        Node<String> sweet = root.add("sweet");
        sweet.add("fig");
        sweet.add("banana");
        root.add("sour").add("kiwi");
        root.walk(printer);
        lines.add(printer.text().trim());
        Pair<String, Integer> p = new Pair<String, Integer>("size", Integer.valueOf(root.size()));
        lines.add(p + " " + p.swapped() + " " + p.withSecond(format.format((Object) "x")));
    }

    public void letters() {
        Counter counter = new Counter();
        for (String line : lines) {
            counter.count(line);
        }
        lines.add(format.format("%d letters, %d e", Integer.valueOf(counter.total()), Integer.valueOf(counter.of('e'))));
        lines.add("calls " + format.calls() + " events " + bus.sent());
    }

    public List<String> lines() {
        return lines;
    }
}
