// Debuggee: the class Later loaded by two class loaders, one after the other, as a server
// has it when it reloads an application.
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;

public class Loaders {
    public static void main(String[] args) throws Exception {
        URL classes = Loaders.class.getProtectionDomain().getCodeSource().getLocation();
        for (int i = 1; i <= 2; ++i) {
            try (URLClassLoader loader = new URLClassLoader(new URL[] {classes}, null)) {
                Method twice = loader.loadClass("Later").getDeclaredMethod("twice", int.class);
                twice.setAccessible(true);
                System.out.println("loader " + i + ": " + twice.invoke(null, i));
            }
        }
    }
}
