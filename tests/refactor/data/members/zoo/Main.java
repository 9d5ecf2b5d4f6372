package zoo;

public class Main {
    public static void main(String[] args) throws Exception {
        Dog d = Dog.of("Rex");
        System.out.println(d.getName() + " " + d.sound() + " " + d.tricks() + " " + d.tag().text() + " " + d.methodCount() + " "
                           + d.compareTo(new Dog("Max", 2)) + " " + Dog.LEGS);
    }
}
