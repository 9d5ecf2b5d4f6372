package demo;

public class Greeter {
private final String name;

public Greeter(String name) {
this.name = name;
}

public String greet(int times) {
StringBuilder out = new StringBuilder();
for (int i = 0; i < times; i++) {
if (i > 0) {
out.append(", ");
} else {
out.append("Hello ");
}
out.append(name);
}
return out.toString();
}
}
