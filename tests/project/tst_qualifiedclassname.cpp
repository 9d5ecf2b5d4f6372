// The class a debugger breakpoint is requested in: the package and the top-level class of
// a Java file's text, the one that spans a line when asked for one.
#include "project/AdmFile.h"

#include <gtest/gtest.h>

TEST(QualifiedClassName, PackageAndTopLevelClassOfALine)
{
    const QString text = QStringLiteral(
        "/* class NotThis { */\n"                   // 1
        "package a.b ;\n"                            // 2
        "import java.util.List; // class Nope\n"     // 3
        "@Deprecated\n"                              // 4
        "public class Main {\n"                      // 5
        "    String s = \"class Fake {\";\n"         // 6
        "    static class Inner { int x; }\n"        // 7
        "    Runnable r = new Runnable() {\n"        // 8
        "        public void run() {}\n"             // 9
        "    };\n"                                   // 10
        "}\n"                                        // 11
        "\n"                                         // 12
        "interface Shape {\n"                        // 13
        "    int area();\n"                          // 14
        "}\n"                                        // 15
        "enum Colour { RED }\n");                    // 16
    const struct { int line; const char* expected; } cases[] = {
        {0, "a.b.Main"},  {1, "a.b.Main"},  {5, "a.b.Main"},   {7, "a.b.Main"},   {9, "a.b.Main"},
        {11, "a.b.Main"}, {12, "a.b.Main"}, {13, "a.b.Shape"}, {14, "a.b.Shape"}, {16, "a.b.Colour"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdmFile::qualifiedClassNameOf(text, c.line), QString::fromLatin1(c.expected)) << c.line;
}

TEST(QualifiedClassName, DefaultPackageAndFilesWithoutAClass)
{
    // Without a package declaration the class name stands alone, with no leading dot.
    EXPECT_EQ(AdmFile::qualifiedClassNameOf(QStringLiteral("class Later {\n  static void run() {}\n}\n"), 2),
              QStringLiteral("Later"));
    // The one class here is inside a comment, so the result is empty although a package is
    // declared.
    EXPECT_EQ(AdmFile::qualifiedClassNameOf(QStringLiteral("// class X {}\npackage p;\n")), QString());
    EXPECT_EQ(AdmFile::qualifiedClassNameOf(QStringLiteral("record Point(int x, int y) {}\n")), QStringLiteral("Point"));
}

TEST(QualifiedClassName, ServletClassOfAJspPage)
{
    const QString root = QStringLiteral("/w/P/web");
    // Folders below the web root become packages under org.apache.jsp. In a name, the dot before
    // the extension becomes an underscore and a blank becomes _0020, its hexadecimal character
    // code. Two blanks in a row give the code twice.
    const struct { const char* page; const char* expected; } cases[] = {
        {"/w/P/web/index.jsp", "org.apache.jsp.index_jsp"},
        {"/w/P/web/shop/my cart.jsp", "org.apache.jsp.shop.my_0020cart_jsp"},
        {"/w/P/web/a b/c  d.jsp", "org.apache.jsp.a_0020b.c_0020_0020d_jsp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdmFile::jspServletClassNameOf(root, QString::fromLatin1(c.page)), QString::fromLatin1(c.expected))
            << c.page;
}
