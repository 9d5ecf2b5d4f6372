import java.util
import java.io.File;
class A {}
