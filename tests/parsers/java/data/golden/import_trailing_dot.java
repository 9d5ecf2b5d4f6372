package p.q;
import java.util.;
import static java.lang.Math.*;
import java
