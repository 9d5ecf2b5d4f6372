@Ann
package p;
@A(1) @B(x = 1, y = "s") @C({1, 2,}) @D({}) @E(@F) @G({1 2}) @H({1, class, 3}) @a.b.C()
class A {
    @interface I { int v() default 1; String[] s() default {"a"}; }
}
