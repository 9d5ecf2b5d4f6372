// Find in files and replace all over closed files of every encoding: every hit found and shown
// as text at the place the editor shows it, every file written back in its own encoding, mark
// and line ends; a file that cannot take the new text stays whole, byte and attribute, and is
// named with the reason.

#include "SearchTestSupport.h"
#include "foundation/FileUtils.h"
#include "foundation/TextEncoding.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputSearch.h"
#include "support/SmallFileSystem.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include "support/TestProcess.h"

namespace {

// The bytes of a text in a form, made by iconv and not by the program.
QByteArray iconvBytes(const QString& text, const char* to)
{
    TestProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), QString::fromLatin1(to)});
    if (!iconv.waitForStarted())
        return QByteArray("<no iconv>");
    iconv.write(text.toUtf8());
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    return iconv.exitCode() == 0 ? iconv.readAllStandardOutput() : QByteArray("<iconv failed>");
}

// The ends of two byte strings, in hexadecimal, for a short message.
std::string tails(const QByteArray& actual, const QByteArray& expected)
{
    return "got ..." + actual.right(64).toHex().toStdString() + "\nnot ..." + expected.right(64).toHex().toStdString();
}

// CR LF line ends, a tab, and characters that Windows-1252 keeps in 0x80-0x9F.
const QString Body = QString::fromUtf8("Gr\u00fc\u00dfe aus K\u00f6ln, caf\u00e9\r\n\tnoch einmal aus K\u00f6ln \u2013 5 \u20ac\r\n");

struct Form
{
    const char* name;
    const char* iconvName;
    QByteArray mark;
    QString prefix; // text before the body
    int encoding;   // as the editor reads the file
};

const Form Forms[] = {
    {"utf8.txt", "UTF-8", {}, {}, EncodingUtf8},
    {"utf8-bom.txt", "UTF-8", QByteArray("\xEF\xBB\xBF"), {}, EncodingUtf8Bom},
    {"utf16le.txt", "UTF-16LE", QByteArray("\xFF\xFE"), {}, EncodingUcs2LE},
    {"utf16be.txt", "UTF-16BE", QByteArray("\xFE\xFF"), {}, EncodingUcs2BE},
    {"cp1252.txt", "CP1252", {}, {}, EncodingAnsi},
    // Plain ASCII for more than a reading block, then the 8-bit text: still ANSI.
    {"cp1252-late.txt", "CP1252", {}, QString(5000, QLatin1Char('x')) + QStringLiteral("\r\n"), EncodingAnsi},
    // A two-byte character across the first block's end.
    {"utf8-across.txt", "UTF-8", {}, QString(4095, QLatin1Char('y')) + QString::fromUtf8("\u00fc\r\n"), EncodingUtf8},
};

QByteArray bytesIn(const Form& form, const QString& text)
{
    return form.mark + iconvBytes(form.prefix + text, form.iconvName);
}

class FindReplaceEncodingsTest : public SearchFixture
{
protected:
    // Every form in the folder; the paths in the order of the table.
    QStringList writeForms()
    {
        QStringList paths;
        for (const Form& form : Forms)
            paths.append(file(QString::fromLatin1(form.name), bytesIn(form, Body)));
        return paths;
    }
    QString paneText() const { return pane.searchEdit()->toPlainText(); }

    PanOutputSearch pane;
};

TEST_F(FindReplaceEncodingsTest, FindInFilesFindsAndShowsEveryHitAsTextWhereTheEditorShowsIt)
{
    const QStringList paths = writeForms();
    engine.setOutputPane(&pane);
    engine.setOptions(options(QString::fromUtf8("K\u00f6ln")));
    engine.addFolder(dir.path(), false);
    ASSERT_EQ(engine.closedCount(), int(std::size(Forms)));
    engine.findInFiles();
    const QString text = paneText();
    EXPECT_TRUE(text.contains(QStringLiteral("%1 occurrence(s) have been found.").arg(2 * std::size(Forms)))) << text.toStdString();
    const std::vector<OutputSearchLine> records = pane.lineInfos();
    for (size_t i = 0; i < std::size(Forms); ++i) {
        const Form& form = Forms[i];
        SCOPED_TRACE(form.name);
        const int line = int(form.prefix.count(QLatin1Char('\n')));
        EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"(%2,11):").arg(paths[int(i)]).arg(line + 1)
                                  + QString::fromUtf8("Gr\u00fc\u00dfe aus K\u00f6ln, caf\u00e9\n")))
            << text.toStdString();
        // The tab counts to the next multiple of 4.
        EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"(%2,21):").arg(paths[int(i)]).arg(line + 2)
                                  + QString::fromUtf8("\tnoch einmal aus K\u00f6ln \u2013 5 \u20ac\n")))
            << text.toStdString();
        // The record's position is the place in the text the editor shows for the file.
        std::vector<int> positions;
        for (const OutputSearchLine& record : records)
            if (record.kind == 1 && record.file == paths[int(i)])
                positions.push_back(record.position);
        const QString shown = form.prefix + Body;
        const int first = int(shown.indexOf(QString::fromUtf8("K\u00f6ln")));
        EXPECT_EQ(positions, (std::vector<int>{first, int(shown.indexOf(QString::fromUtf8("K\u00f6ln"), first + 1))}));
        VemtoView* view = editors.open(paths[int(i)]);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->textEncoding(), form.encoding);
        EXPECT_EQ(QString::fromUtf8(view->GetText()).indexOf(QString::fromUtf8("K\u00f6ln")), first);
    }
}

TEST_F(FindReplaceEncodingsTest, OpenAndClosedFilesGiveTheSameResultLines)
{
    const QString path = file(QStringLiteral("cp1252.txt"), bytesIn(Forms[4], Body));
    engine.setOutputPane(&pane);
    engine.setOptions(options(QString::fromUtf8("Gr\u00fc\u00dfe")));
    engine.addFile(path);
    engine.findInFiles();
    const QString closedText = paneText();
    std::vector<int> closedPositions;
    for (const OutputSearchLine& record : pane.lineInfos())
        closedPositions.push_back(record.position);
    ASSERT_TRUE(closedText.contains(QStringLiteral("(1,1):") + QString::fromUtf8("Gr\u00fc\u00dfe aus K\u00f6ln"))) << closedText.toStdString();

    ASSERT_TRUE(editors.open(path));
    engine.clearSet();
    engine.addFile(path);
    ASSERT_EQ(engine.openCount(), 1);
    engine.findInFiles();
    std::vector<int> openPositions;
    for (const OutputSearchLine& record : pane.lineInfos())
        openPositions.push_back(record.position);
    const auto withoutTime = [](QString text) { return text.left(text.indexOf(QStringLiteral("Completed in"))); };
    EXPECT_EQ(withoutTime(paneText()).toStdString(), withoutTime(closedText).toStdString());
    EXPECT_EQ(openPositions, closedPositions);
}

// Every file is written back in its own encoding, mark and line ends, and iconv makes the same
// bytes; a file whose encoding cannot hold the replacement stays whole and is named.
TEST_F(FindReplaceEncodingsTest, ReplaceAllWritesEveryFileBackInItsOwnEncodingOrLeavesItWhole)
{
    struct Case
    {
        const char* replacement;
        bool ansiHoldsIt;
    };
    const Case cases[] = {{"\u00fcber", true}, {"\u4e2d", false}};
    for (const Case& c : cases) {
        const QString replacement = QString::fromUtf8(c.replacement);
        SCOPED_TRACE(replacement.toStdString());
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
        prompts.asked.clear();
        const QStringList paths = writeForms();
        SearchTxtUtil search(editors);
        search.setOutputPane(&pane);
        search.setOptions(options(QStringLiteral("aus"), replacement));
        search.addFolder(dir.path(), false);
        search.replaceAll(QString(), false);
        QString expected = Body;
        expected.replace(QStringLiteral("aus"), replacement);
        int untouched = 0;
        for (size_t i = 0; i < std::size(Forms); ++i) {
            const Form& form = Forms[i];
            SCOPED_TRACE(form.name);
            const bool kept = form.encoding == EncodingAnsi && !c.ansiHoldsIt;
            const QByteArray want = bytesIn(form, kept ? Body : expected);
            EXPECT_TRUE(readFile(paths[int(i)]) == want) << tails(readFile(paths[int(i)]), want);
            if (!kept)
                continue;
            ++untouched;
            const QString named = QStringLiteral("\"%1\": left unchanged: its encoding (ANSI) cannot hold the new text").arg(paths[int(i)]);
            EXPECT_TRUE(paneText().contains(named)) << paneText().toStdString();
            ASSERT_EQ(prompts.asked.size(), 1);
            EXPECT_TRUE(prompts.asked[0].text.contains(paths[int(i)]));
        }
        ASSERT_EQ(prompts.asked.size(), 1);
        const QString count = QStringLiteral("%1 occurrence(s) replaced.").arg(2 * (int(std::size(Forms)) - untouched));
        if (untouched == 0)
            EXPECT_EQ(prompts.asked[0].text.toStdString(), count.toStdString());
        else
            EXPECT_TRUE(prompts.asked[0].text.startsWith(count) && paneText().contains(count)) << prompts.asked[0].text.toStdString();
    }
}

TEST_F(FindReplaceEncodingsTest, AFileEndingInACutSequenceIsAnsiHereAsInTheEditor)
{
    const QByteArray cut("abc\xC3", 4);
    const QString path = file(QStringLiteral("cut.txt"), cut);
    engine.setOutputPane(&pane);
    engine.setOptions(options(QString::fromUtf8("abc\u00c3")));
    engine.addFile(path);
    engine.findInFiles();
    EXPECT_TRUE(paneText().contains(QStringLiteral("(1,1):") + QString::fromUtf8("abc\u00c3\n"))) << paneText().toStdString();
    engine.setOptions(options(QStringLiteral("abc"), QStringLiteral("xyz")));
    engine.replaceAll(QString(), true);
    EXPECT_EQ(readFile(path), QByteArray("xyz\xC3", 4));
    VemtoView* view = editors.open(path);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->textEncoding(), EncodingAnsi);
}

QByteArray attribute(const QString& path, const char* name)
{
    char value[64];
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return n < 0 ? QByteArray("<none>") : QByteArray(value, int(n));
}

// The Replace in Files row of the write roads: a file with a second name, another owner and a
// user attribute on a full disk, or with every write failing, keeps every byte and attribute;
// the failure is told and nothing counts as replaced.
TEST_F(FindReplaceEncodingsTest, AFailedWriteKeepsTheFileItsNamesOwnerAndAttributesAndIsTold)
{
    struct Case
    {
        const char* name;
        bool fullDisk;
    };
    const Case cases[] = {{"a full file system", true}, {"a write that fails", false}};
    const bool root = ::geteuid() == 0;
    const uid_t nobody = 65534;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SmallFileSystem> small;
        QString folder = dir.filePath(QString::fromLatin1(c.fullDisk ? "full" : "faulty"));
        if (c.fullDisk) {
            small = std::make_unique<SmallFileSystem>();
            if (!small->mounted()) {
                std::printf("%s\n", SmallFileSystem::skipMessage());
                continue;
            }
            folder = small->path();
        }
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/cp1252.txt");
        const QString link = folder + QStringLiteral("/second-name.txt");
        const QByteArray old = bytesIn(Forms[4], Body);
        writeFile(path, old);
        const QByteArray native = QFile::encodeName(path);
        ASSERT_EQ(::link(native.constData(), QFile::encodeName(link).constData()), 0);
        ASSERT_EQ(::chmod(native.constData(), 0664), 0);
        if (root)
            ASSERT_EQ(::chown(native.constData(), nobody, nobody), 0);
        const bool attributes = ::setxattr(native.constData(), "user.origin", "kept", 4, 0) == 0;
        struct stat before {};
        ASSERT_EQ(::stat(native.constData(), &before), 0);
        if (c.fullDisk)
            ASSERT_TRUE(small->fill());
        else
            setWriteFaultForTests([](const QString&, qint64) { return ENOSPC; });

        prompts.asked.clear();
        SearchTxtUtil search(editors);
        search.setOutputPane(&pane);
        search.setOptions(options(QStringLiteral("aus"), QString::fromUtf8("\u00fcber")));
        search.addFile(path);
        search.replaceAll(QString(), false);
        setWriteFaultForTests({});

        EXPECT_EQ(SmallFileSystem::bytesOf(path), old);
        EXPECT_EQ(SmallFileSystem::bytesOf(link), old);
        struct stat after {};
        ASSERT_EQ(::stat(native.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_nlink, 2u);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (attributes)
            EXPECT_EQ(attribute(path, "user.origin"), QByteArray("kept"));
        const QString reason = GetSystemErrorText(ENOSPC);
        EXPECT_TRUE(paneText().contains(QStringLiteral("\"%1\": left unchanged: ").arg(path))) << paneText().toStdString();
        EXPECT_TRUE(paneText().contains(reason)) << paneText().toStdString();
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_TRUE(prompts.asked[0].text.startsWith(QStringLiteral("0 occurrence(s) replaced."))) << prompts.asked[0].text.toStdString();
        EXPECT_TRUE(prompts.asked[0].text.contains(path));
        EXPECT_TRUE(prompts.asked[0].text.contains(reason));
        const QStringList left = QDir(folder).entryList(QDir::Files);
        EXPECT_TRUE(left.size() == (c.fullDisk ? 3 : 2)) << left.join(QLatin1Char(' ')).toStdString(); // no temporary file left
    }
}

} // namespace
