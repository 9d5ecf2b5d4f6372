package annotationelement;

@interface Info {
    String description() default "";
}

class A {
    @Info(description = "x")
    int f;
}
