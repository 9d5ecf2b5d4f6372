class A {
    int a;
    )
}
class B { }
