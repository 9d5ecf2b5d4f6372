/*
 * Pins down how paths are split, resolved, made relative and compared, and how names, extensions
 * and text columns are checked. Most rules sit in value tables, each run by one parameterised
 * test, so a new case is usually one more row. Tests that depend on what exists on disk build
 * their folders in a QTemporaryDir, which removes them again. One test installs a global name
 * source and has to take it out before it ends.
 */
#include "foundation/NameChecks.h"
#include "foundation/PathUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct SplitCase
{
    // The parts fit together: folder plus name gives the path back, and title plus extension gives
    // the name.
    QString path, folder, title, extension, name;
};

class PathSplitTest : public ::testing::TestWithParam<SplitCase>
{
};

} // namespace

TEST_P(PathSplitTest, SplitsIntoFolderTitleExtensionAndName)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(GetFolderOfPath(c.path), c.folder);
    EXPECT_EQ(GetFileTitle(c.path), c.title);
    EXPECT_EQ(GetFileExtension(c.path), c.extension);
    EXPECT_EQ(GetFileName(c.path), c.name);
}

// The extension starts at the last dot of the file name and includes it, so archive.tar.gz splits
// into archive.tar and .gz. A dot in a folder name does not count: /home/u.d/README has no
// extension. A path ending in a separator has a folder and nothing else. Separators and letter
// case come back as they were given.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathSplitTest,
    ::testing::Values(SplitCase{"/home/u/notes.txt", "/home/u/", "notes", ".txt", "notes.txt"},
                      SplitCase{"/home/u/archive.tar.gz", "/home/u/", "archive.tar", ".gz", "archive.tar.gz"},
                      SplitCase{"/home/u.d/README", "/home/u.d/", "README", "", "README"},
                      SplitCase{"Main.JAVA", "", "Main", ".JAVA", "Main.JAVA"},
                      SplitCase{"/home/u/", "/home/u/", "", "", ""},
                      // Stored paths from older files use backslashes.
                      SplitCase{".\\src\\Main.java", ".\\src\\", "Main", ".java", "Main.java"},
                      SplitCase{"./web/index.jsp", "./web/", "index", ".jsp", "index.jsp"}));

namespace {

struct ResolveCase
{
    QString base, path, expected;
};

class MakeAbsolutePathTest : public ::testing::TestWithParam<ResolveCase>
{
};

} // namespace

TEST_P(MakeAbsolutePathTest, ResolvesAgainstTheBase)
{
    EXPECT_EQ(MakeAbsolutePath(GetParam().base, GetParam().path), GetParam().expected);
}

// A leading backslash does not make a path absolute: \lib\a.jar lands below the base, while
// /usr/share/java/ant.jar ignores the base. Trailing separators are dropped from the result,
// except for the root, which would otherwise become empty.
INSTANTIATE_TEST_SUITE_P(
    Stored, MakeAbsolutePathTest,
    ::testing::Values(ResolveCase{"/w/proj", ".", "/w/proj"}, ResolveCase{"/w/proj/", ".", "/w/proj"},
                      ResolveCase{"/w/proj", "./src/Main.java", "/w/proj/src/Main.java"},
                      ResolveCase{"/w/proj", ".\\src\\Main.java", "/w/proj/src/Main.java"},
                      ResolveCase{"/w/proj", "\\lib\\a.jar", "/w/proj/lib/a.jar"},
                      ResolveCase{"/w/proj", "lib/a.jar", "/w/proj/lib/a.jar"},
                      ResolveCase{"/w/proj", "./classes/", "/w/proj/classes"},
                      ResolveCase{"/w/proj", "/usr/share/java/ant.jar", "/usr/share/java/ant.jar"},
                      ResolveCase{"/w/proj", "/", "/"}));

TEST(PathUtilsTest, MakeRelativePathOfExistingFolders)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/proj");
    // The folders are created first, but A.java is not, so the result for the file may not depend
    // on the file existing.
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/src/pkg")));

    EXPECT_EQ(MakeRelativePath(base, base + QStringLiteral("/src/pkg/A.java")), QStringLiteral("./src/pkg/A.java"));
    EXPECT_EQ(MakeRelativePath(base, base + QStringLiteral("/src")), QStringLiteral("./src"));
    // The base is spelled with a trailing separator on one side only; both still mean the same
    // folder and give a single dot.
    EXPECT_EQ(MakeRelativePath(base + QLatin1Char('/'), base), QStringLiteral("."));
    // Outside the base, and a sibling whose name only begins like the base.
    EXPECT_EQ(MakeRelativePath(base, QStringLiteral("/usr/lib/x.jar")), QStringLiteral("/usr/lib/x.jar"));
    EXPECT_EQ(MakeRelativePath(base, dir.path() + QStringLiteral("/projX/a.txt")),
              dir.path() + QStringLiteral("/projX/a.txt"));
    // Letter case matters on this system.
    EXPECT_EQ(MakeRelativePath(base, dir.path() + QStringLiteral("/PROJ/a.txt")),
              dir.path() + QStringLiteral("/PROJ/a.txt"));
    // The root itself keeps its separator.
    EXPECT_EQ(MakeRelativePath(base, QStringLiteral("/")), QStringLiteral("/"));
}

TEST(PathUtilsTest, RelativeAndAbsoluteRoundTrip)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    // The rows cover a file directly in the base, one in a subfolder, the base itself and a path
    // outside. The first becomes "./a.cpj", the third ".", and the last stays absolute, so each
    // form must be resolved back correctly.
    const QStringList paths{base + QStringLiteral("/a.cpj"), base + QStringLiteral("/src/x/Y.java"), base,
                            QStringLiteral("/opt/other/lib.jar")};
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/src/x")));
    for (const QString& path : paths)
        EXPECT_EQ(MakeAbsolutePath(base, MakeRelativePath(base, path)), path) << path.toStdString();
}

TEST(PathUtilsTest, StripFolderPrefixNeedsTheSameKindOfPath)
{
    // The prefix goes only when the path really begins with it. A relative a/b/c.txt does not
    // match /a/, even though the folder names agree, and comes back unchanged, as does a path in
    // another folder.
    EXPECT_EQ(StripFolderPrefix(QStringLiteral("/a/b/c.txt"), QStringLiteral("/a/")), QStringLiteral("b/c.txt"));
    EXPECT_EQ(StripFolderPrefix(QStringLiteral("a/b/c.txt"), QStringLiteral("/a/")), QStringLiteral("a/b/c.txt"));
    EXPECT_EQ(StripFolderPrefix(QStringLiteral("/x/b/c.txt"), QStringLiteral("/a/")), QStringLiteral("/x/b/c.txt"));
}

TEST(PathUtilsTest, ResolvePathRelativeToFile)
{
    EXPECT_EQ(ResolvePathRelativeToFile(QStringLiteral("/abs/x.js"), QStringLiteral("/w/p/page.jsp")),
              QStringLiteral("/abs/x.js"));
    // The base is the folder holding the second argument, not that argument itself: page.jsp is
    // cut off and js/x.js is appended to /w/p/. An absolute first argument, as above, is returned
    // as it is.
    EXPECT_EQ(ResolvePathRelativeToFile(QStringLiteral("js/x.js"), QStringLiteral("/w/p/page.jsp")),
              QStringLiteral("/w/p/js/x.js"));
    EXPECT_EQ(ResolvePathRelativeToFile(QStringLiteral("js\\x.js"), QStringLiteral("/w/p/page.jsp")),
              QStringLiteral("/w/p/js/x.js"));
}

namespace {

struct EqualCase
{
    QString a, b;
    bool equal;
};

class PathsEqualTest : public ::testing::TestWithParam<EqualCase>
{
};

} // namespace

// Every path comparison of the program goes through pathsEqual: letter case matters on
// this system, spelling (doubled separators, "." steps, a trailing separator) does not.
TEST_P(PathsEqualTest, ComparesCaseSensitivelyIgnoringSpelling)
{
    const EqualCase& c = GetParam();
    EXPECT_EQ(pathsEqual(c.a, c.b), c.equal) << c.a.toStdString() << " vs " << c.b.toStdString();
    // Comparing again with the arguments swapped catches a rule that is applied to one side only.
    EXPECT_EQ(pathsEqual(c.b, c.a), c.equal) << "not symmetric";
}

// Paths are compared after tidying, so /a/b/../c equals /a/c and ./src equals src. An empty path
// equals only another empty one in this table: it is not taken for the current folder ".". The row
// with a trailing semicolon shows that stray characters are part of the name.
INSTANTIATE_TEST_SUITE_P(
    Table, PathsEqualTest,
    ::testing::Values(EqualCase{"/a/b", "/a/b", true}, EqualCase{"/a/b/", "/a//b", true},
                      EqualCase{"/a/./b", "/a/b", true}, EqualCase{"/w/App/Main.java", "/w/app/Main.java", false},
                      EqualCase{"/w/Main.java", "/w/Main.JAVA", false}, EqualCase{"/w/a.txt", "/w/a.txt;", false},
                      EqualCase{"/a/b", "/a/b/c", false}, EqualCase{"/a/b/../c", "/a/c", true},
                      EqualCase{"", "", true}, EqualCase{"", ".", false}, EqualCase{"/", "/", true},
                      EqualCase{"./src", "src", true}));

TEST(PathUtilsTest, StoredPathsOfTheProjectFiles)
{
    // The folder itself stays as it is; a path inside becomes "./rest".
    EXPECT_EQ(MakeRelativeFilePath(QStringLiteral("/w/p/"), QStringLiteral("/w/p/src/A.java")),
              QStringLiteral("./src/A.java"));
    EXPECT_EQ(MakeRelativeFilePath(QStringLiteral("/w/p/"), QStringLiteral("/w/q/A.java")), QStringLiteral("/w/q/A.java"));
    // The step back is resolved after joining: /w/p/./src/../lib/a.jar loses "src/.." and becomes
    // /w/p/lib/a.jar.
    EXPECT_EQ(ResolveStoredPath(QStringLiteral("/w/p"), QStringLiteral("./src/../lib/a.jar")), QStringLiteral("/w/p/lib/a.jar"));
    EXPECT_EQ(ResolveStoredPath(QStringLiteral("/w/p"), QStringLiteral(".\\src\\A.java")), QStringLiteral("/w/p/src/A.java"));
    // An empty stored path stays empty and does not turn into the base folder, so callers can
    // still tell that nothing was stored. QString compares null and empty as equal, so either
    // would pass.
    EXPECT_EQ(ResolveStoredPath(QStringLiteral("/w/p"), QString()), QString());
    EXPECT_EQ(ToForwardSlashes(QStringLiteral(".\\src\\A.java")), QStringLiteral("./src/A.java"));
}

TEST(PathUtilsTest, GetExistingFolderWalksUpToAnExistingParent)
{
    QTemporaryDir dir;
    EXPECT_EQ(GetExistingFolder(dir.path()), dir.path());
    EXPECT_EQ(GetExistingFolder(dir.path() + QStringLiteral("/")), dir.path());
    // Three missing levels are climbed before the temporary folder is reached.
    EXPECT_EQ(GetExistingFolder(dir.path() + QStringLiteral("/no/such/folder")), dir.path());
    EXPECT_EQ(GetExistingFolder(QStringLiteral("/")), QStringLiteral("/"));
    // A relative path with no existing part runs out of parents, and the answer is then empty
    // rather than the root or the current folder.
    EXPECT_EQ(GetExistingFolder(QStringLiteral("relative-nowhere/x")), QString());
}

TEST(PathUtilsTest, ProgramAndUserFolders)
{
    const QString program = GetProgramFolder();
    EXPECT_FALSE(program.isEmpty());
    EXPECT_FALSE(program.endsWith(QLatin1Char('/')));
    // The separator appended is a forward slash, whatever the function's name suggests.
    EXPECT_EQ(GetProgramFolderWithBackslash(), program + QLatin1Char('/'));
    // The title is that of the running executable, so renaming the test program means changing
    // this text too.
    EXPECT_EQ(GetProgramTitle(), QStringLiteral("tst_foundation"));

    const QString temp = GetTempFolder();
    ASSERT_FALSE(temp.isEmpty());
    EXPECT_TRUE(temp.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(temp).isDir());
    // Masking with the group and other bits must leave nothing: the temporary folder may be read
    // and written by its owner alone.
    EXPECT_EQ(QFile::permissions(temp) & (QFileDevice::ReadGroup | QFileDevice::ReadOther
                                         | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

// ---- names, extensions, columns ----

namespace {

struct IdentifierCase
{
    const char* name;
    bool valid;
};

class JavaIdentifierTest : public ::testing::TestWithParam<IdentifierCase>
{
};

} // namespace

TEST_P(JavaIdentifierTest, ChecksAgainstTheKeywordList)
{
    EXPECT_EQ(IsValidJavaIdentifier(QByteArray(GetParam().name), defaultJavaKeywords()), GetParam().valid)
        << GetParam().name;
}

// An empty name counts as valid, so callers that need a name must test for that themselves.
// Keywords are matched with their letter case, which lets Class through and stops class. A digit
// is refused at the start but accepted later, as in _x1, and names with bytes outside ASCII are
// refused.
INSTANTIATE_TEST_SUITE_P(Names, JavaIdentifierTest,
                         ::testing::Values(IdentifierCase{"", true}, IdentifierCase{"count", true},
                                           IdentifierCase{"_x1", true}, IdentifierCase{"$proxy", true},
                                           IdentifierCase{"Class", true}, IdentifierCase{"class", false},
                                           IdentifierCase{"int", false}, IdentifierCase{"1abc", false},
                                           IdentifierCase{"a b", false}, IdentifierCase{"a-b", false},
                                           IdentifierCase{"gr\xC3\xBC\xC3\x9F", false},
                                           IdentifierCase{"\xC3\xA4", false}));

TEST(NameChecksTest, RegisteredSourceGivesKeywordsAndFileTypes)
{
    struct Source : NameCheckSource
    {
        QString javaKeywords() const override { return QStringLiteral("var record"); }
        bool isKnownExtension(const QString& ext) const override { return ext == QLatin1String(".java"); }
    } source;
    // With no source registered no file type is known, while identifiers are still checked against
    // the default keywords.
    EXPECT_FALSE(IsKnownFileType(QStringLiteral(".java")));
    EXPECT_TRUE(IsValidJavaIdentifier("record"));
    EXPECT_FALSE(IsValidJavaIdentifier("class"));

    setNameCheckSource(&source);
    // The source compares with lower-case .java only, so the extension must have been lowered
    // before it was asked.
    EXPECT_TRUE(IsKnownFileType(QStringLiteral(".JAVA")));
    EXPECT_FALSE(IsKnownFileType(QStringLiteral(".txt")));
    EXPECT_FALSE(IsValidJavaIdentifier("record"));
    EXPECT_TRUE(IsValidJavaIdentifier("Record"));
    // The registered source is a local of this test. Leaving the pointer set would make later name
    // checks call into a dead object; the checks above are EXPECTs, which do not return early, so
    // this line is reached.
    setNameCheckSource(nullptr);
}

namespace {

struct ExtensionCase
{
    const char* extension;
    bool plain;
    // Expected answer when the second argument of IsParsedSourceFile is true; plain is the answer
    // when it is false.
    bool withMarkup;
};

class ParsedSourceTest : public ::testing::TestWithParam<ExtensionCase>
{
};

} // namespace

TEST_P(ParsedSourceTest, KnowsTheParsedKinds)
{
    const QString ext = QString::fromLatin1(GetParam().extension);
    EXPECT_EQ(IsParsedSourceFile(ext, false), GetParam().plain) << GetParam().extension;
    EXPECT_EQ(IsParsedSourceFile(ext, true), GetParam().withMarkup) << GetParam().extension;
}

// The flag only adds kinds: .js and .xml need it, the Java and HTML kinds do not, and .css is
// never accepted. The leading dot is required, so java without it is unknown.
INSTANTIATE_TEST_SUITE_P(Extensions, ParsedSourceTest,
                         ::testing::Values(ExtensionCase{".java", true, true}, ExtensionCase{".JAVA", true, true},
                                           ExtensionCase{".jsp", true, true}, ExtensionCase{".html", true, true},
                                           ExtensionCase{".htm", true, true}, ExtensionCase{".js", false, true},
                                           ExtensionCase{".xml", false, true}, ExtensionCase{".css", false, false},
                                           ExtensionCase{"java", false, false}, ExtensionCase{"", false, false}));

TEST(NameChecksTest, VisualColumnWithTabStopsOfEight)
{
    const struct
    {
        const char* text;
        // A tab moves to the next multiple of eight, and by a full eight when already on one. So
        // "abc" plus a tab goes 3 to 8, "abcdefgh" plus a tab goes 8 to 16, and "a", two tabs and
        // "b" go 1, 8, 16, 17.
        int column;
    } cases[] = {{"", 0}, {"\tab", 10}, {"abc\t", 8}, {"abcdefgh\t", 16}, {"a\t\tb", 17}, {"abcdefg\t", 8}};
    for (const auto& c : cases)
        EXPECT_EQ(GetVisualColumn(QString::fromLatin1(c.text)), c.column) << c.text;
}

TEST(NameChecksTest, SortStringArrayInCodeUnitOrder)
{
    QStringList strings{QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("_"),
                        QStringLiteral("ä"), QStringLiteral("A")};
    SortStringArray(strings);
    // The order is by numeric character value and not by language: A is 65, B 66, the underscore
    // 95, a 97, b 98 and ä 228. Upper case therefore comes before the underscore, and ä after b.
    EXPECT_EQ(strings, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("_"),
                                    QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("ä")}));
}
