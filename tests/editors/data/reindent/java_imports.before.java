package demo;

import java.util.List;
      import java.util.Map;
  import java.io.File;

public class Uses {
List<File> files;
Map<String, File> byName;
}
