package shop;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

import shop.model.Book;
import shop.model.Item;
import shop.util.Prices;

public class Cart {
    private final List<Item> items = new ArrayList<Item>();
    private final Map<String, Integer> counts = new HashMap<String, Integer>();
    private int discount;

    public void add(Item item) {
        items.add(item);
        Integer count = counts.get(item.getName());
        counts.put(item.getName(), count == null ? 1 : count + 1);
    }

    public void setDiscount(int discount) {
        this.discount = discount;
    }

    public long total() {
        long sum = 0;
        for (Item item : items)
            sum = Prices.sum(sum, item.getPrice());
        return Prices.scale(sum, 100 - discount);
    }

    public int hardCovers() {
        int n = 0;
        for (int i = 0; i < items.size(); i++) {
            Item item = items.get(i);
            if (item instanceof Book && ((Book) item).isHardCover())
                n++;
        }
        return n;
    }

    public String describe() {
        java.util.List<String> names = new java.util.ArrayList<String>();
        for (Item item : items)
            names.add(item.getName().toUpperCase());
        java.util.Collections.sort(names);
        return names.toString() + " " + Prices.format(total()) + " of " + Item.getCreated();
    }

    public static void main(String[] args) {
        Cart cart = new Cart();
        cart.add(new Book("Java", 4200L, Book.Cover.SOFT, "Ann", "Bob"));
        cart.add(new Item("Pen"));
        cart.setDiscount(10);
        System.out.println(cart.describe() + " " + cart.hardCovers());
        if (cart.total() > Item.MAX_PRICE)
            throw new IllegalStateException("too expensive");
    }
}
