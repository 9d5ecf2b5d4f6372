#include "foundation/FileUtils.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlNesting.h"

#include "support/TrickyXml.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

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
        // TinyXML ends a document type at its first '>' and stops at the "]>" after it.
        {"<!DOCTYPE a [<!ELEMENT a ANY>]><a><b><c/></b></a>", 0},
        {"<!DOCTYPE a [ ><a><b><c/></b></a>", 3},
        {"<?pi ?x ><a><b/></a>", 2},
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
    TiXmlDocument loaded;
    EXPECT_TRUE(ParseXmlText(loaded, bounded));
}

// Every text of the table is refused by the text and the file entries, whatever encoding the
// caller names, and the reason says so; TinyXML never sees it.
TEST(XmlNestingTest, TextsThatHideTheirNestingFromAScannerAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tricky.xml"));
    for (const TrickyXml& c : trickyXmlTable("settings", "version=\"030001\"")) {
        SCOPED_TRACE(c.name.toStdString());
        for (TiXmlEncoding encoding : {TIXML_ENCODING_UNKNOWN, TIXML_ENCODING_UTF8, TIXML_ENCODING_LEGACY}) {
            TiXmlDocument document;
            QString error;
            EXPECT_FALSE(ParseXmlText(document, c.bytes, encoding, &error));
            EXPECT_TRUE(document.Error());
            EXPECT_EQ(document.FirstChild(), nullptr);
            EXPECT_EQ(error, trickyXmlFault());
        }
        writeBytes(path, c.bytes);
        TiXmlDocument document;
        QString error;
        EXPECT_FALSE(LoadXmlFile(document, path, TIXML_DEFAULT_ENCODING, &error));
        EXPECT_EQ(error, trickyXmlFault());
    }
}

namespace {

// The element levels of a document TinyXML built.
int builtDepth(const TiXmlNode* node)
{
    int deepest = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
        deepest = std::max(deepest, builtDepth(child) + (child->ToElement() ? 1 : 0));
    return deepest;
}

} // namespace

// The count is the depth TinyXML reaches on the same text: random texts made of the pieces
// whose reading decides where a node ends (declarations, document types, processing
// instructions, comments, CDATA sections, quotes, entities that run to a later ';', UTF-8 lead
// bytes, byte-order marks, NUL bytes) are parsed by TinyXML at shallow depths and counted.
TEST(XmlNestingTest, TheCountIsTheDepthTinyXmlReaches)
{
    const std::vector<std::string> pieces = {
        "<a>", "</a>", "<b>", "</b>", "<a/>", "<b />", "<_x>", "</_x>", "< a>", "<a x='1'>", "<a x=\"1\">", "<a x=1>",
        "<a x=y/>", "<!DOCTYPE s [", "]>", "<?pi ", "?>", ">", "<!--", "-->", "<![CDATA[", "]]>", "\"", "'", "&#x", "x;",
        "&#", ";", "#", "\xC3", "\xE2", "\xF0", "\xEF\xBB\xBF", "\xEF\xBF\xBE", " ", "\n", "\r", "\t", "=", "x", "/", "<",
        "&", "&amp;", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<?xml version='1.0'?>",
        "<?XML encoding=\"utf-8\" ?>", "<?xml encoding=\"&#85;TF-8\"?>", "<?xml-stylesheet href=\"a>b\"?>",
        "<?xml version=\">\" ?>", "<a a='1' a='2'>", "</a >", "</ab>", "<a:b>", "</a:b>", "<1>", "<!>", "&#x41;",
        "&#65;", "&#X41;", "<a b='&#x\"x;'>", std::string(1, '\0'), "\x80", "\xFF", "<\xC3\xA4>", "</\xC3\xA4>"};
    std::mt19937 random(72);
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int n = 1 + int(random() % 40); n > 0; --n)
            text += pieces[random() % pieces.size()];
        for (int changes = random() % 4 == 0 ? 1 + int(random() % 3) : 0; changes > 0; --changes)
            text[random() % text.size()] = char(random() % 256);
        for (TiXmlEncoding encoding : {TIXML_ENCODING_UNKNOWN, TIXML_ENCODING_UTF8, TIXML_ENCODING_LEGACY}) {
            // TinyXML reads up to the first NUL byte, with room behind it.
            const std::string read = text.substr(0, text.find('\0')) + std::string(8, '\0');
            TiXmlDocument document;
            document.Parse(read.c_str(), nullptr, encoding);
            const int counted = xmlNestingDepth(text.data(), text.size(), 1000, encoding);
            ASSERT_EQ(counted, builtDepth(&document)) << "encoding " << encoding << ": " << QByteArray::fromStdString(text).toPercentEncoding().constData();
            ++compared;
        }
    }
    EXPECT_EQ(compared, 60000);
}

// TinyXML compares each attribute of an element with every earlier one: an element with more
// attributes than any file needs is refused before it takes minutes.
TEST(XmlNestingTest, AnElementWithTooManyAttributesIsRefused)
{
    auto element = [](int attributes) {
        QByteArray text = "<a";
        for (int i = 0; i < attributes; ++i)
            text += " a" + QByteArray::number(i) + "=\"\"";
        return text + "/>";
    };
    TiXmlDocument document;
    QString error;
    EXPECT_TRUE(ParseXmlText(document, element(MaxXmlAttributes), TIXML_DEFAULT_ENCODING, &error)) << error.toStdString();
    EXPECT_FALSE(ParseXmlText(document, element(MaxXmlAttributes + 1), TIXML_DEFAULT_ENCODING, &error));
    EXPECT_EQ(error, QStringLiteral("an XML element with more than 1000 attributes"));
}
