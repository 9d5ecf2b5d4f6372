class N {
    class Object { int own; }
    class B { int f() { return new Object().own; } }
    class C extends Object { }
    static class java { static class lang { static class String { } } }
    class D { java.lang.String s; }
    class E { String t; Runnable r; }
    class F { class G { class H { Object o; Integer i; } } }
}
class P {
    class Q { class R { Object o; String s; } }
}
