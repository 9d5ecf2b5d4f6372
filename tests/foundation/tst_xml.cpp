#include "foundation/FileUtils.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlNesting.h"

#include <cstring>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>


namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QByteArray Bom("\xEF\xBB\xBF");

} // namespace

TEST(XmlDocumentTest, LoadsAPathWithNonAsciiCharacters)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Prüfung ñ 日本");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/projekt-ö.cpj");
    writeBytes(path, "<project version=\"030001\"><target name=\"a\"/></project>");

    TiXmlDocument document;
    ASSERT_TRUE(LoadXmlFile(document, path));
    ASSERT_NE(document.RootElement(), nullptr);
    EXPECT_STREQ(document.RootElement()->Attribute("version"), "030001");
    EXPECT_EQ(QString::fromLocal8Bit(document.Value()), path);
}

TEST(XmlDocumentTest, MissingFileGivesErrorTwoWithoutLocation)
{
    TiXmlDocument document;
    EXPECT_FALSE(LoadXmlFile(document, QStringLiteral("/nonexistent-folder/none.xml")));
    EXPECT_TRUE(document.Error());
    EXPECT_EQ(document.ErrorId(), 2);
    EXPECT_STREQ(document.ErrorDesc(), "Failed to open file");
    // TinyXML keeps row and column -1 for "no location" and answers them 1-based.
    EXPECT_EQ(document.ErrorRow(), 0);
    EXPECT_EQ(document.ErrorCol(), 0);
}

TEST(XmlDocumentTest, MissingFileKeepsAnEarlierError)
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    writeBytes(broken, "<a><b></a>");
    TiXmlDocument document;
    EXPECT_FALSE(LoadXmlFile(document, broken));
    const int firstError = document.ErrorId();
    ASSERT_NE(firstError, 0);
    ASSERT_NE(firstError, 2);
    EXPECT_FALSE(LoadXmlFile(document, dir.filePath(QStringLiteral("missing.xml"))));
    EXPECT_EQ(document.ErrorId(), firstError);
}

struct BomCase
{
    const char* name;
    bool withBom;
};

class XmlBomTest : public ::testing::TestWithParam<BomCase>
{
};

TEST_P(XmlBomTest, SaveKeepsTheByteOrderMarkAsLoadedAndWritesLineFeeds)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.xml"));
    const QString out = dir.filePath(QStringLiteral("out.xml"));
    const QByteArray body("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<settings>\r\n  <a x=\"\xC3\xA4\" />\r\n</settings>\r\n");
    writeBytes(in, (GetParam().withBom ? Bom : QByteArray()) + body);

    TiXmlDocument document;
    ASSERT_TRUE(LoadXmlFile(document, in));
    ASSERT_TRUE(SaveXmlDocument(out, document));
    const QByteArray saved = readBytes(out);
    EXPECT_EQ(saved.startsWith(Bom), GetParam().withBom);
    EXPECT_FALSE(saved.contains('\r'));
    EXPECT_TRUE(saved.contains("<a x=\"\xC3\xA4\" />\n"));

    TiXmlDocument again;
    ASSERT_TRUE(LoadXmlFile(again, out));
    EXPECT_STREQ(again.RootElement()->FirstChildElement("a")->Attribute("x"), "\xC3\xA4");
}

INSTANTIATE_TEST_SUITE_P(Marks, XmlBomTest,
                         ::testing::Values(BomCase{"WithBom", true}, BomCase{"WithoutBom", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XmlDocumentTest, NewDocumentIsSavedWithoutByteOrderMark)
{
    QTemporaryDir dir;
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlElement("project"));
    const QString path = dir.filePath(QStringLiteral("new.cws"));
    ASSERT_TRUE(SaveXmlDocument(path, document));
    EXPECT_EQ(readBytes(path), QByteArray("<project />\n"));
}

TEST(XmlDocumentTest, FailedSaveReportsAndCreatesNothing)
{
    QTemporaryDir dir;
    // A file where the folder should be: no user, root included, can write below it.
    const QString notAFolder = dir.filePath(QStringLiteral("plain"));
    writeBytes(notAFolder, "x");
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlElement("project"));
    QString error;
    EXPECT_FALSE(SaveXmlDocument(notAFolder + QStringLiteral("/p.cpj"), document, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(notAFolder), QByteArray("x"));
}

// Documents nested beyond the bound are refused before TinyXML, which recurses per level, sees
// them; comments, sections and quoted attribute values do not count as levels.
TEST(XmlNestingTest, DeepDocumentsAreRefusedBeforeParsing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    const QString path = dir.filePath(QStringLiteral("deep.xml"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(deep);
    }
    TiXmlDocument document;
    EXPECT_FALSE(LoadXmlFile(document, path));
    EXPECT_TRUE(document.Error());
    QString error;
    EXPECT_FALSE(checkXmlNesting(deep, &error));
    EXPECT_EQ(error, QStringLiteral("XML elements nested more than 256 levels deep"));

    struct Case
    {
        const char* text;
        int depth;
    };
    const Case cases[] = {
        {"<a><b/><c x='<d>'><!-- <e><f> --><![CDATA[<g><h>]]><?pi <i>?></c></a>", 2},
        {"<!DOCTYPE a [<!ELEMENT a ANY>]><a><b><c/></b></a>", 2},
        {"<a x=\"/\"><b>text</b></a>", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xmlNestingDepth(c.text, std::strlen(c.text), 100), c.depth) << c.text;

    QByteArray bounded;
    for (int i = 0; i < MaxXmlNestingDepth; ++i)
        bounded += "<a>";
    for (int i = 0; i < MaxXmlNestingDepth; ++i)
        bounded += "</a>";
    EXPECT_TRUE(checkXmlNesting(bounded));
}
