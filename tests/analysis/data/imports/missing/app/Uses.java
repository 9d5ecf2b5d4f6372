package app;

public class Uses {
    List<String> names = new ArrayList<String>();
    Map<String, Foo> byName;
    String title;
}
