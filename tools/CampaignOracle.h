/*
 * Carries a Java program as one string constant: a loop that reads tab-separated requests and
 * answers them one after another, so a single JVM serves many. Looking for targets only parses,
 * without resolving types, and prints each find as it goes, so a failure midway leaves the lines
 * already printed, then a fail line. Compiling runs in a fixed order: parse, analyze, collect the
 * resolved view in memory, generate the classes, then write that view and the javap listing into
 * one dump. Requests share no compiler state, as each makes its own file manager and task; the
 * class files left on disk are what lasts.
 */
#pragma once

// The refactoring campaign's view of a Java source folder through the JDK's own compiler, as
// the source of a small Java program that refcampaign runs once (java in source-file mode) and
// asks, one request a line on its standard input, each answer ending with a line "end":
//   targets FOLDER   what may be refactored, one a line (columns from 1, a tab counting to the
//                    next multiple of 4, as jrefactor reads them):
//                    class|method|field|local FILE LINE COLUMN NAME [PARAMETERS] (the name's place;
//                    PARAMETERS of a method: its parameter names joined with ",", "-" for none);
//                    constructor FILE LINE COLUMN CLASS (a constructor's name);
//                    creation FILE LINE COLUMN CLASS (the class's simple name in new C(...),
//                    new a.C<T>(...), x.new C(...), an anonymous class's new C() { });
//                    type FILE LINE COLUMN CLASS BINARY SUPER INTERFACE ABSTRACT (a member or
//                    top-level class of kind class: its binary name; the names of what extract
//                    superclass may move, extract interface may take, and the methods that may
//                    be made abstract, each joined with "," or "-" for none);
//                    main CLASS (a class with a public static void main(String[]), by its
//                    binary name with dots);
//                    block FILE N L1 C1 L2 C2 ... (the N statements of a block, each from its
//                    first character to after its last); throwing FILE N L1 C1 ... the same
//                    again for a block whose last statement throws or holds a throw
//   compile FOLDER OUT [OPTION...]   compiles every Java file below FOLDER with -g into OUT
//                    (emptied first); "ok DUMP" with DUMP the file holding javac's view of the
//                    program, else "fail TEXT" with the first error.
// The fields of a request and of an answer are separated by tabs. DUMP has one item a line:
//   C CLASS                 a class file's class (internal name)
//   M NAME DESCRIPTOR       a method of it as the class file has it (bridges too)
//   I TEXT                  an instruction of that method without its offset and pool indexes
//   T OPCODE OWNER.NAME:DESCRIPTOR   an instruction's call or field target (OWNER always given)
//   S CLASS SUPER...        a class of the sources and its direct supertypes (erased)
//   F CLASS NAME            a field a class of the sources declares
//   X NAME:DESCRIPTOR       a method called in a branch that a constant condition leaves out
//   X +                     a string concatenation in such a branch
//   D CLASS NAME DESCRIPTOR a method the sources declare, in declaration order
//   O CLASS.NAME:DESCRIPTOR > OWNER.NAME:DESCRIPTOR   javac's view: the first overrides the second
//   P FILE LINE CLASS.NAME:DESCRIPTOR   where a method of the sources is declared (its name's line)

namespace campaign {

// Hands out a pointer to a string literal, so the text lives as long as the program and the caller
// must not free it. Being inline, it can stand in a header that several sources include. The Java
// text uses JCTree, an internal class of the jdk.compiler module, so the JVM must be started with
// that package exported to unnamed code. Whatever a request throws is caught and turned into a
// fail line, and the end line follows in either case, so a reader can always wait for it. The
// output stream flushes at each println, so an answer does not linger in a buffer.
inline const char* oracleSource()
{
    // The JAVA delimiter is needed because the text holds a parenthesis followed by a quote, in
    // the pattern for main's parameter, which would close a plain raw string; the text must never
    // hold the closing delimiter itself. Backslashes reach Java unchanged. Columns must count tabs
    // as the reader does: in "a", tab, "b" the offset 2 goes 1, then 4, and is given as column 5.
    // The dump lies beside the class folder, out.dump for out, so emptying the folder spares it.
    // javap leaves out the owner of a class's own members: in p/A, "Method run:()V" becomes
    // p/A.run:()V.
    return R"JAVA(
import com.sun.source.tree.*;
import com.sun.source.util.*;
import com.sun.tools.javac.tree.JCTree;
import javax.lang.model.element.*;
import javax.lang.model.type.*;
import javax.lang.model.util.*;
import javax.tools.*;
import java.io.*;
import java.nio.charset.StandardCharsets;
import java.nio.file.*;
import java.util.*;
import java.util.stream.*;

public class CampaignOracle {
    public static void main(String[] args) throws Exception {
        BufferedReader in = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
        PrintStream out = new PrintStream(new FileOutputStream(FileDescriptor.out), true, "UTF-8");
        for (String line; (line = in.readLine()) != null;) {
            String[] f = line.split("\t");
            try {
                if (f[0].equals("targets"))
                    targets(Paths.get(f[1]), out);
                else if (f[0].equals("compile"))
                    out.println(compile(Paths.get(f[1]), Paths.get(f[2]), Arrays.asList(f).subList(3, f.length)));
                else
                    out.println("fail\tunknown request " + f[0]);
            } catch (Throwable t) {
                out.println("fail\t" + t.toString().replace('\n', ' '));
            }
            out.println("end");
        }
    }

    static List<Path> sources(Path folder) throws IOException {
        try (Stream<Path> s = Files.walk(folder)) {
            return s.filter(p -> p.toString().endsWith(".java") && Files.isRegularFile(p)).sorted().collect(Collectors.toList());
        }
    }

    // Line and column (from 1, a tab to the next multiple of 4) of a character offset.
    static String place(String text, int offset) {
        int line = 1, start = 0;
        for (int i = 0; i < offset; ++i) {
            char c = text.charAt(i);
            // A line ends at LF, CR LF or a lone CR, as javac reads it.
            if (c == '\n' || (c == '\r' && (i + 1 >= text.length() || text.charAt(i + 1) != '\n'))) { ++line; start = i + 1; }
        }
        int column = 0;
        for (int i = start; i < offset; ++i)
            column = text.charAt(i) == '\t' ? (column / 4 + 1) * 4 : column + 1;
        return line + "\t" + (column + 1);
    }

    // The first whole-word occurrence of name at or after from.
    static int wordAt(String text, String name, int from) {
        for (int i = text.indexOf(name, Math.max(0, from)); i >= 0; i = text.indexOf(name, i + 1)) {
            boolean before = i > 0 && Character.isJavaIdentifierPart(text.charAt(i - 1));
            int end = i + name.length();
            boolean after = end < text.length() && Character.isJavaIdentifierPart(text.charAt(end));
            if (!before && !after)
                return i;
        }
        return -1;
    }

    static void targets(Path folder, PrintStream out) throws IOException {
        JavaCompiler jc = ToolProvider.getSystemJavaCompiler();
        StandardJavaFileManager fm = jc.getStandardFileManager(null, null, StandardCharsets.UTF_8);
        for (Path file : sources(folder)) {
            String text = Files.readString(file, StandardCharsets.UTF_8);
            String rel = folder.relativize(file).toString();
            JavacTask task = (JavacTask) jc.getTask(null, fm, d -> {}, List.of("-proc:none"), null, fm.getJavaFileObjects(file));
            for (CompilationUnitTree unit : task.parse()) {
                new TreeScanner<Void, Integer>() {
                    final Deque<String> classes = new ArrayDeque<>();
                    void named(String kind, Tree t, String name, int from, String extra) {
                        int at = wordAt(text, name, from);
                        if (at >= 0)
                            out.println(kind + "\t" + rel + "\t" + place(text, at) + "\t" + name + (extra == null ? "" : "\t" + extra));
                    }
                    @Override public Void visitClass(ClassTree t, Integer depth) {
                        String name = t.getSimpleName().toString();
                        if (!name.isEmpty())
                            named("class", t, name, ((JCTree) t).pos, null);
                        classes.push(name);
                        boolean member = depth == 0 && !classes.contains("");
                        if (member)
                            typeTargets(t, name);
                        try {
                            return super.visitClass(t, 0);
                        } finally {
                            classes.pop();
                        }
                    }
                    // A class's binary name from its package and the classes around it.
                    String binaryName() {
                        List<String> outer = new ArrayList<>(classes);
                        Collections.reverse(outer);
                        String pkg = unit.getPackageName() == null ? "" : unit.getPackageName().toString().replace('.', '/') + "/";
                        return pkg + String.join("$", outer);
                    }
                    String joined(Set<String> names) {
                        return names.isEmpty() ? "-" : String.join(",", names);
                    }
                    // What extract superclass and extract interface may take of a class, and
                    // whether it has a main method that runs without arguments.
                    void typeTargets(ClassTree t, String name) {
                        Set<String> forSuperclass = new LinkedHashSet<>(), forInterface = new LinkedHashSet<>(), abstractable = new LinkedHashSet<>();
                        for (Tree m : t.getMembers()) {
                            if (m instanceof VariableTree) {
                                Set<javax.lang.model.element.Modifier> f = ((VariableTree) m).getModifiers().getFlags();
                                String n = ((VariableTree) m).getName().toString();
                                if (!f.contains(javax.lang.model.element.Modifier.PRIVATE))
                                    forSuperclass.add(n);
                                if (f.contains(javax.lang.model.element.Modifier.PUBLIC) && f.contains(javax.lang.model.element.Modifier.STATIC)
                                        && f.contains(javax.lang.model.element.Modifier.FINAL))
                                    forInterface.add(n);
                            } else if (m instanceof MethodTree) {
                                MethodTree mt = (MethodTree) m;
                                Set<javax.lang.model.element.Modifier> f = mt.getModifiers().getFlags();
                                String n = mt.getName().toString();
                                if (n.equals("<init>"))
                                    continue;
                                boolean isStatic = f.contains(javax.lang.model.element.Modifier.STATIC);
                                if (n.equals("main") && isStatic && f.contains(javax.lang.model.element.Modifier.PUBLIC) && mt.getParameters().size() == 1
                                        && mt.getReturnType() != null && mt.getReturnType().toString().equals("void")
                                        && mt.getParameters().get(0).getType().toString().matches("(java\\.lang\\.)?String(\\[\\]|\\.\\.\\.)"))
                                    out.println("main\t" + binaryName().replace('/', '.'));
                                if (f.contains(javax.lang.model.element.Modifier.PRIVATE))
                                    continue;
                                forSuperclass.add(n);
                                if (f.contains(javax.lang.model.element.Modifier.PUBLIC) && !isStatic)
                                    forInterface.add(n);
                                if (!isStatic && !f.contains(javax.lang.model.element.Modifier.ABSTRACT))
                                    abstractable.add(n);
                            }
                        }
                        if (t.getKind() == Tree.Kind.CLASS && !(forSuperclass.isEmpty() && forInterface.isEmpty()))
                            named("type", t, name, ((JCTree) t).pos, binaryName() + "\t" + joined(forSuperclass) + "\t" + joined(forInterface) + "\t" + joined(abstractable));
                    }
                    @Override public Void visitNewClass(NewClassTree t, Integer depth) {
                        Tree type = t.getIdentifier();
                        if (type instanceof ParameterizedTypeTree)
                            type = ((ParameterizedTypeTree) type).getType();
                        String name = type instanceof IdentifierTree ? ((IdentifierTree) type).getName().toString()
                                : type instanceof MemberSelectTree ? ((MemberSelectTree) type).getIdentifier().toString() : null;
                        if (name != null)
                            named("creation", t, name, ((JCTree) type).pos, null);
                        return super.visitNewClass(t, depth);
                    }
                    @Override public Void visitMethod(MethodTree t, Integer depth) {
                        String name = t.getName().toString();
                        if (name.equals("<init>") && !classes.isEmpty() && !classes.peek().isEmpty()) {
                            named("constructor", t, classes.peek(), ((JCTree) t).pos, null);
                        } else if (!name.equals("<init>")) {
                            String params = t.getParameters().stream().map(p -> p.getName().toString()).collect(Collectors.joining(","));
                            named("method", t, name, ((JCTree) t).pos, params.isEmpty() ? "-" : params);
                        }
                        scan(t.getParameters(), 1);
                        return scan(t.getBody(), 1);
                    }
                    @Override public Void visitVariable(VariableTree t, Integer depth) {
                        named(depth > 0 ? "local" : "field", t, t.getName().toString(), ((JCTree) t).pos, null);
                        return super.visitVariable(t, depth);
                    }
                    @Override public Void visitBlock(BlockTree t, Integer depth) {
                        if (depth > 0 && !t.getStatements().isEmpty()) {
                            StringBuilder b = new StringBuilder("block\t" + rel + "\t" + t.getStatements().size());
                            for (StatementTree s : t.getStatements()) {
                                JCTree j = (JCTree) s;
                                int end = j.getEndPosition(((com.sun.tools.javac.tree.JCTree.JCCompilationUnit) unit).endPositions);
                                b.append('\t').append(place(text, j.getStartPosition())).append('\t').append(place(text, end));
                            }
                            out.println(b);
                            // A block whose last statement throws, or holds a throw of its own code.
                            boolean[] throwing = {false};
                            new TreeScanner<Void, Void>() {
                                @Override public Void visitThrow(ThrowTree x, Void v) { throwing[0] = true; return null; }
                                @Override public Void visitClass(ClassTree x, Void v) { return null; }
                                @Override public Void visitLambdaExpression(LambdaExpressionTree x, Void v) { return null; }
                            }.scan(t.getStatements().get(t.getStatements().size() - 1), null);
                            if (throwing[0])
                                out.println("throwing" + b.substring("block".length()));
                        }
                        // An initializer block of a class holds statements as a method does.
                        return super.visitBlock(t, 1);
                    }
                }.scan(unit, 0);
            }
        }
    }

    static String compile(Path folder, Path classes, List<String> options) throws Exception {
        if (Files.exists(classes))
            try (Stream<Path> s = Files.walk(classes)) {
                for (Path p : s.sorted(Comparator.reverseOrder()).collect(Collectors.toList()))
                    Files.delete(p);
            }
        Files.createDirectories(classes);
        JavaCompiler jc = ToolProvider.getSystemJavaCompiler();
        DiagnosticCollector<JavaFileObject> diagnostics = new DiagnosticCollector<>();
        StandardJavaFileManager fm = jc.getStandardFileManager(null, null, StandardCharsets.UTF_8);
        List<String> all = new ArrayList<>(List.of("-g", "-nowarn", "-Xlint:none", "-proc:none", "-encoding", "UTF-8", "-d", classes.toString()));
        all.addAll(options);
        List<File> files = sources(folder).stream().map(Path::toFile).collect(Collectors.toList());
        JavacTask task = (JavacTask) jc.getTask(null, fm, diagnostics, all, null, fm.getJavaFileObjectsFromFiles(files));
        Iterable<? extends CompilationUnitTree> units = task.parse();
        task.analyze();
        String error = firstError(folder, diagnostics);
        if (error != null)
            return error;
        // The model is read before the classes are written: generating ends the compiler's context.
        ByteArrayOutputStream view = new ByteArrayOutputStream();
        try (PrintStream w = new PrintStream(view, false, "UTF-8")) {
            model(folder, task, units, w);
        }
        task.generate();
        if ((error = firstError(folder, diagnostics)) != null)
            return error;
        Path dump = classes.resolveSibling(classes.getFileName() + ".dump");
        try (PrintStream w = new PrintStream(Files.newOutputStream(dump), false, "UTF-8")) {
            view.writeTo(w);
            bytecode(classes, w);
        }
        return "ok\t" + dump;
    }

    static String firstError(Path folder, DiagnosticCollector<JavaFileObject> diagnostics) {
        for (Diagnostic<? extends JavaFileObject> d : diagnostics.getDiagnostics())
            if (d.getKind() == Diagnostic.Kind.ERROR)
                return "fail\t" + (d.getSource() == null ? "" : folder.relativize(Paths.get(d.getSource().toUri())) + ":" + d.getLineNumber() + ": ")
                        + d.getMessage(Locale.ROOT).replace('\n', ' ').replace('\t', ' ');
        return null;
    }

    static String binary(Elements elements, TypeElement t) {
        return elements.getBinaryName(t).toString().replace('.', '/');
    }

    static String descriptor(Types types, Elements elements, TypeMirror t) {
        TypeMirror e = types.erasure(t);
        switch (e.getKind()) {
        case BOOLEAN: return "Z";
        case BYTE: return "B";
        case CHAR: return "C";
        case SHORT: return "S";
        case INT: return "I";
        case LONG: return "J";
        case FLOAT: return "F";
        case DOUBLE: return "D";
        case VOID: return "V";
        case ARRAY: return "[" + descriptor(types, elements, ((ArrayType) e).getComponentType());
        case DECLARED: return "L" + binary(elements, (TypeElement) ((DeclaredType) e).asElement()) + ";";
        default: return "?" + e;
        }
    }

    static String descriptor(Types types, Elements elements, ExecutableElement m) {
        StringBuilder b = new StringBuilder("(");
        for (VariableElement p : m.getParameters())
            b.append(descriptor(types, elements, p.asType()));
        return b.append(')').append(descriptor(types, elements, m.getReturnType())).toString();
    }

    static void model(Path folder, JavacTask task, Iterable<? extends CompilationUnitTree> units, PrintStream w) {
        Trees trees = Trees.instance(task);
        Types types = task.getTypes();
        Elements elements = task.getElements();
        for (CompilationUnitTree unit : units) {
            new TreePathScanner<Void, Void>() {
                @Override public Void visitClass(ClassTree t, Void v) {
                    Element e = trees.getElement(getCurrentPath());
                    if (e instanceof TypeElement) {
                        TypeElement c = (TypeElement) e;
                        String name = binary(elements, c);
                        StringBuilder s = new StringBuilder("S " + name);
                        for (TypeMirror sup : types.directSupertypes(c.asType()))
                            if (types.erasure(sup).getKind() == TypeKind.DECLARED)
                                s.append(' ').append(binary(elements, (TypeElement) ((DeclaredType) types.erasure(sup)).asElement()));
                        w.println(s);
                        for (Element member : c.getEnclosedElements())
                            if (member.getKind() == ElementKind.FIELD || member.getKind() == ElementKind.ENUM_CONSTANT)
                                w.println("F " + name + " " + member.getSimpleName());
                        for (Element member : c.getEnclosedElements()) {
                            if (!(member instanceof ExecutableElement) || member.getKind() == ElementKind.STATIC_INIT || member.getKind() == ElementKind.INSTANCE_INIT)
                                continue;
                            ExecutableElement m = (ExecutableElement) member;
                            String own = name + "." + m.getSimpleName() + ":" + descriptor(types, elements, m);
                            w.println("D " + name + " " + m.getSimpleName() + " " + descriptor(types, elements, m));
                            Tree declared = trees.getTree(m);
                            if (declared instanceof JCTree && unit.getSourceFile() != null)
                                w.println("P " + folder.relativize(Paths.get(unit.getSourceFile().toUri())) + " "
                                        + unit.getLineMap().getLineNumber(((JCTree) declared).pos) + " " + own);
                            if (m.getKind() != ElementKind.METHOD || m.getModifiers().contains(Modifier.STATIC))
                                continue;
                            Set<TypeElement> seen = new HashSet<>();
                            Deque<TypeMirror> todo = new ArrayDeque<>(types.directSupertypes(c.asType()));
                            while (!todo.isEmpty()) {
                                TypeMirror sup = types.erasure(todo.pop());
                                if (sup.getKind() != TypeKind.DECLARED)
                                    continue;
                                TypeElement st = (TypeElement) ((DeclaredType) sup).asElement();
                                if (!seen.add(st))
                                    continue;
                                todo.addAll(types.directSupertypes(st.asType()));
                                for (Element other : st.getEnclosedElements())
                                    if (other instanceof ExecutableElement && other.getSimpleName().equals(m.getSimpleName())
                                            && elements.overrides(m, (ExecutableElement) other, c))
                                        w.println("O " + own + " > " + binary(elements, st) + "." + other.getSimpleName() + ":"
                                                + descriptor(types, elements, (ExecutableElement) other));
                            }
                        }
                    }
                    return super.visitClass(t, v);
                }
                // A branch under a constant condition that javac leaves out: the methods it
                // calls are not in the class files.
                @Override public Void visitIf(IfTree t, Void v) {
                    Boolean c = constant(t.getCondition());
                    if (c != null)
                        dead(c ? t.getElseStatement() : t.getThenStatement());
                    return super.visitIf(t, v);
                }
                @Override public Void visitConditionalExpression(ConditionalExpressionTree t, Void v) {
                    Boolean c = constant(t.getCondition());
                    if (c != null)
                        dead(c ? t.getFalseExpression() : t.getTrueExpression());
                    return super.visitConditionalExpression(t, v);
                }
                Boolean constant(ExpressionTree e) {
                    while (e instanceof ParenthesizedTree)
                        e = ((ParenthesizedTree) e).getExpression();
                    if (e instanceof LiteralTree && ((LiteralTree) e).getValue() instanceof Boolean)
                        return (Boolean) ((LiteralTree) e).getValue();
                    if (e.getKind() == Tree.Kind.LOGICAL_COMPLEMENT) {
                        Boolean b = constant(((UnaryTree) e).getExpression());
                        return b == null ? null : !b;
                    }
                    if (e instanceof IdentifierTree || e instanceof MemberSelectTree) {
                        Element el = trees.getElement(new TreePath(getCurrentPath(), e));
                        if (el instanceof VariableElement && ((VariableElement) el).getConstantValue() instanceof Boolean)
                            return (Boolean) ((VariableElement) el).getConstantValue();
                    }
                    return null;
                }
                void dead(Tree branch) {
                    if (branch == null)
                        return;
                    new TreePathScanner<Void, Void>() {
                        @Override public Void visitMethodInvocation(MethodInvocationTree m, Void v) {
                            Element el = trees.getElement(new TreePath(getCurrentPath(), m.getMethodSelect()));
                            if (el instanceof ExecutableElement)
                                w.println("X " + el.getSimpleName() + ":" + descriptor(types, elements, (ExecutableElement) el));
                            return super.visitMethodInvocation(m, v);
                        }
                        @Override public Void visitBinary(BinaryTree b, Void v) {
                            TypeMirror type = b.getKind() == Tree.Kind.PLUS ? trees.getTypeMirror(getCurrentPath()) : null;
                            if (type != null && type.toString().equals("java.lang.String"))
                                w.println("X +");
                            return super.visitBinary(b, v);
                        }
                    }.scan(new TreePath(getCurrentPath(), branch), null);
                }
            }.scan(unit, null);
        }
    }

    static final java.util.spi.ToolProvider JAVAP = java.util.spi.ToolProvider.findFirst("javap").orElseThrow();

    static void bytecode(Path classes, PrintStream w) throws IOException {
        List<Path> files;
        try (Stream<Path> s = Files.walk(classes)) {
            files = s.filter(p -> p.toString().endsWith(".class")).sorted().collect(Collectors.toList());
        }
        for (Path file : files) {
            StringWriter text = new StringWriter();
            JAVAP.run(new PrintWriter(text), new PrintWriter(new StringWriter()), "-c", "-p", "-s", file.toString());
            String cls = classes.relativize(file).toString().replaceAll("\\.class$", "");
            w.println("C " + cls);
            String method = null;
            for (String line : text.toString().split("\n")) {
                String trimmed = line.trim();
                if (line.startsWith("  ") && !line.startsWith("    ") && trimmed.endsWith(";")) {
                    method = trimmed;
                    continue;
                }
                if (trimmed.startsWith("descriptor: ") && method != null) {
                    int paren = method.indexOf('(');
                    if (method.startsWith("static {}")) {
                        w.println("M <clinit> ()V");
                    } else if (paren >= 0) {
                        String head = method.substring(0, paren);
                        String name = head.substring(head.lastIndexOf(' ') + 1);
                        if (name.equals(cls.replace('/', '.')))
                            name = "<init>";
                        w.println("M " + name + " " + trimmed.substring(12));
                    }
                    method = null;
                    continue;
                }
                int colon = trimmed.indexOf(": ");
                if (colon <= 0 || !trimmed.substring(0, colon).chars().allMatch(Character::isDigit))
                    continue;
                String instruction = trimmed.substring(colon + 2).replaceAll("#\\d+", "#").replaceAll("\\s+", " ");
                w.println("I " + instruction);
                int comment = instruction.indexOf("// ");
                if (comment < 0)
                    continue;
                String opcode = instruction.substring(0, instruction.indexOf(' '));
                String ref = instruction.substring(comment + 3);
                String[] kinds = {"Method ", "InterfaceMethod ", "Field "};
                for (String kind : kinds)
                    if (ref.startsWith(kind)) {
                        String target = ref.substring(kind.length());
                        int descriptorAt = target.indexOf(':', target.lastIndexOf('"') + 1);
                        String owned = target.substring(0, descriptorAt);
                        int dot = owned.endsWith("\"") ? owned.lastIndexOf('.', owned.lastIndexOf('"', owned.length() - 2)) : owned.lastIndexOf('.');
                        String owner = dot < 0 ? cls : owned.substring(0, dot);
                        String name = (dot < 0 ? owned : owned.substring(dot + 1)).replace("\"", "");
                        w.println("T " + opcode + " " + owner + "." + name + target.substring(descriptorAt));
                    }
                if (opcode.equals("invokedynamic"))
                    w.println("T " + opcode + " " + ref.replaceAll("#\\d+", "#"));
            }
        }
    }
}
)JAVA";
}

} // namespace campaign
