// The snippet file: what the snippet editor writes reads back byte for byte, files of the
// older form still read, and a damaged user file is kept aside instead of overwritten.
#include "ProjectTestSupport.h"

#include "project/AdmSnippetsList.h"
#include "project/CGlobalSetting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Keeps a user folder and a program folder inside the sandbox. The snippet file is read from the
// user folder; the one in the program folder supplies the defaults when the user's is damaged.
class SnippetFileTest : public ::testing::Test {
protected:
    CGlobalSetting& s() { return *CGlobalSetting::getInstance(); }
    QString user() const { return sandbox.tmp.path() + QStringLiteral("/user"); }
    QString program() const { return sandbox.tmp.path() + QStringLiteral("/program"); }
    // The bytes reach the disk when f is destroyed at the end, so a load may follow at once.
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    SettingsSandbox sandbox;
};

} // namespace

TEST_F(SnippetFileTest, CodeRoundTripsByteForByte)
{
    // Compared by index after loading, so reading must keep the order and drop nothing, not even
    // the snippet whose code is empty.
    const QString codes[] = {
        QStringLiteral("line1\r\nline2\r\n"),              // as typed in an editor
        QStringLiteral("lone\nfeed and lone\rreturn"),     // line ends of other forms
        QStringLiteral("printf(\"a\\n\\t\\r\\n\");"),      // escapes typed in code
        QStringLiteral("\\\\server\\share \\"),            // backslashes, one at the end
        QStringLiteral("\tindented\t\ttabs"),
        QStringLiteral("<![CDATA[x]]> and ]]> twice ]]>"), // what ends a CDATA section
        QStringLiteral("]]"),
        QStringLiteral("a &gt; b &amp; <tag attr=\"v\">"),
        QStringLiteral("Grüße, 日本語, 😀"),
        QStringLiteral("  leading and trailing blanks  "),
        QString(),
    };
    auto list = std::make_unique<AdmSnippetsList>();
    list->language = 89;
    list->languageName = QStringLiteral("Java");
    int n = 0;
    for (const QString& code : codes) {
        auto snippet = std::make_unique<AdmSnippet>();
        snippet->setName(QStringLiteral("s%1").arg(n));
        // The counter moves on only here, after the name was built, so name and abbreviation carry
        // the same number: s0 with a0, s1 with a1.
        snippet->setAbbreviation(QStringLiteral("a%1").arg(n++));
        snippet->setCode(code);
        list->append(std::move(snippet));
    }
    s().snippetsLists.push_back(std::move(list));
    ASSERT_TRUE(s().saveSnippets());
    // Loading replaces the lists in memory. If it added to them, the size below would be 2, and
    // index 0 would still be the list built above rather than the one read.
    s().loadSnippets(false);
    ASSERT_EQ(s().snippetsLists.size(), 1u);
    const auto& read = s().snippetsLists[0]->snippets();
    // Must hold before the loop, which uses the same index for both sequences.
    ASSERT_EQ(read.size(), std::size(codes));
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i]->getCode(), codes[i]) << i;
    // Written again, the file is the same.
    QFile first(CGlobalSetting::snippetFilePath());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray bytes = first.readAll();
    // Closed before the next save writes to the same path.
    first.close();
    ASSERT_TRUE(s().saveSnippets());
    QFile second(CGlobalSetting::snippetFilePath());
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    // Equal bytes show that saving what was loaded is stable: an escape added again at each save
    // would change the file.
    EXPECT_EQ(second.readAll(), bytes);
}

TEST_F(SnippetFileTest, FilesOfTheOlderFormStillRead)
{
    // In this form a backslash with r, n or t inside the CDATA text stands for the control
    // character, so the characters \r\n\t before x() become a line end and a tab. The p in c:\path
    // is no such letter, and its backslash is kept. The second snippet has no abbreviation and is
    // found by its name.
    writeFile(user() + QStringLiteral("/snippet3.0.1.xml"),
              "<settings version=\"030001\"><snippets lang=\"89\" langName=\"Java\">"
              "<Snippet name=\"f\" abbr=\"f\"><![CDATA[for (;;) {\\r\\n\\tx();\\r\\n}]]></Snippet>"
              "<Snippet name=\"p\"><![CDATA[c:\\path]]></Snippet>"
              "</snippets></settings>");
    s().loadSnippets(false);
    const AdmSnippetsList* java = s().findSnippetsList(89);
    ASSERT_TRUE(java);
    EXPECT_EQ(java->findCode(QStringLiteral("f")), QStringLiteral("for (;;) {\r\n\tx();\r\n}"));
    EXPECT_EQ(java->findCode(QStringLiteral("p")), QStringLiteral("c:\\path")) << "a backslash before another letter stays";
}

TEST_F(SnippetFileTest, DamagedUserFileIsKeptAsideAndTheDefaultsAreRead)
{
    writeFile(program() + QStringLiteral("/config/snippet.xml"),
              "<settings version=\"030001\"><snippets lang=\"89\" langName=\"Java\">"
              "<Snippet name=\"d\" abbr=\"d\"><![CDATA[default]]></Snippet></snippets></settings>");
    // Breaks off inside open elements, so it cannot be parsed, yet it holds a snippet of the
    // user's that must not be lost.
    const QByteArray damaged = "<settings><snippets lang=\"89\"><Snippet name=\"mine\">";
    writeFile(user() + QStringLiteral("/snippet3.0.1.xml"), damaged);
    s().loadSnippets(false);
    ASSERT_TRUE(s().findSnippetsList(89));
    // The snippet d exists only in the program folder's file, so finding it shows that the
    // defaults were read.
    EXPECT_EQ(s().findSnippetsList(89)->findCode(QStringLiteral("d")), QStringLiteral("default"));
    ASSERT_FALSE(s().lastBackupPath().isEmpty());
    QFile backup(s().lastBackupPath());
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // The backup must hold the damaged bytes unchanged, so that the user's text can still be
    // recovered from it.
    EXPECT_EQ(backup.readAll(), damaged);
    // Writing afterwards makes a new user file and leaves the backup alone.
    ASSERT_TRUE(s().saveSnippets());
    s().loadSnippets(false);
    EXPECT_EQ(s().findSnippetsList(89)->findCode(QStringLiteral("d")), QStringLiteral("default"));
    EXPECT_TRUE(QFile::exists(s().lastBackupPath()));
}
