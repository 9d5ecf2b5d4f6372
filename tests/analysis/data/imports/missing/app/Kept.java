package app;

import java.awt.Color;
import java.util.*;

public class Kept {
    List<Color> colors;
    Map<String, String> byName;
    Kept next;
}
