junk junk public class A { }
class ( { }
int x;
class B { }
