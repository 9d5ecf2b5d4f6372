package fixtures;

import java.lang.annotation.*;

@Retention(RetentionPolicy.RUNTIME)
@Target({ElementType.TYPE, ElementType.METHOD, ElementType.FIELD, ElementType.PARAMETER,})
@interface Marker {
    String value() default "none";
    int[] numbers() default {1, 2};
    Class<?> type() default Object.class;
    ElementType kind() default ElementType.TYPE;
}

@interface Empty {
}

@Marker(value = "kinds", numbers = {3, 4})
public abstract class Kinds {
    enum Planet {
        MERCURY(3.303e+23, 2.4397e6),
        EARTH(5.976e+24, 6.37814e6) {
            @Override
            double surfaceGravity() { return 9.8; }
        },
        ;
        private final double mass;
        private final double radius;
        Planet(double mass, double radius) {
            this.mass = mass;
            this.radius = radius;
        }
        double surfaceGravity() { return mass / (radius * radius); }
    }

    enum Empty2 { }

    enum Simple { A, B, C }

    interface Shape extends Comparable<Shape>, Cloneable {
        int SIDES = 0;
        double area();
    }

    @Deprecated
    protected abstract void abstractOne(final int x, @Marker String... rest) throws Exception;

    @SuppressWarnings({"unchecked", "rawtypes"})
    public strictfp synchronized final Object make() {
        class Local implements Runnable {
            public void run() { }
        }
        Runnable r = new Runnable() {
            int count;
            public void run() { count++; }
        };
        Object[] objects = new Object[] { new Local(), r, new int[0][0], new String[2][] };
        return objects.length > 0 ? objects[0] : null;
    }

    static {
        System.setProperty("a", "b");
    }

    {
        hashCode();
    }

    transient volatile int flags;
    native void nothing();
    @Marker final int annotated = 1;
}
