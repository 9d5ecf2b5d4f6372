package shop.app;

import shop.model.Inventory;
import shop.model.Item;

/** Prints the report of a small stock. */
public class Main {
    public static void main(String[] args) {
        Inventory inventory = new Inventory();
        inventory.add(new Item("apple", 120, 10));
        inventory.add(new Item("bread", 250, 2));
        inventory.add(new Item("milk", 99, 6));
        inventory.add(new Item("apple", 120, 5));
        inventory.remove("milk");
        Report report = new Report();
        report.stock(inventory);
        report.shapes();
        report.names();
        report.letters();
        for (String line : report.lines()) {
            System.out.println(line);
        }
    }
}
