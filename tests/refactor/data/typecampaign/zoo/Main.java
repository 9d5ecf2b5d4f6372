package zoo;

public class Main {
    public static void main(String[] args) {
        Dog rex = new Dog("rex", 2), ace = new Dog("ace", 5);
        System.out.println(rex.describe());
        System.out.println(ace.describe());
        System.out.println(rex.fetch(2) + " " + rex.fetch(1) + " " + rex.label());
        System.out.println(rex.play(ace) + " " + rex.tags());
        Bird tweety = new Bird("tweety", 0.3);
        tweety.fly(4);
        tweety.fly(2);
        System.out.println(tweety.describe() + " / " + tweety.flight() + " " + Bird.WINGS);
        Keeper k = new Keeper();
        k.feed(rex, 2);
        k.feed(tweety, 1);
        k.feed(rex, 3);
        k.swapShift();
        System.out.println(k.report());
        Keeper.Helper h = new Keeper.Helper(7);
        h.feed(ace, 4);
        System.out.println(h.report() + " " + h.badge());
        Keeper.Shed shed = new Keeper.Shed(12);
        shed.doors++;
        System.out.println(shed.plan() + " " + Dog.MAX_BARKS + Dog.PREFIX + Keeper.TITLE);
    }
}
