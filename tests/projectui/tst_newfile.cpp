// The new file wizard on the installed file templates and on small template folders.

#include "projectui/DlgFileGeneral.h"
#include "projectui/DlgNewFile.h"

#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/VemtoListCtrl.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "AnsweringPrompts.h"
#include "support/TrickyXml.h"

#include <gtest/gtest.h>

namespace {

using Kind = NewDocumentHost::Kind;

// The macro has to expand to a string literal, because the compiler joins it to the folder name.
// The tests on this folder compare exact lists, so a template added, renamed or removed there
// changes what they must expect.
const QString Installed = QStringLiteral(QUENDRAIL_SOURCE_DIR "/fTemplates");

// Records the documents the wizard opens, numbered as the application numbers them.
class RecordingDocuments : public NewDocumentHost
{
public:
    // Stands in for the application's document. Clearing the text here gives each opened document
    // its own content, while the kinds pile up as a history of what was opened.
    QString openUntitled(Kind kind) override
    {
        // Appending comes before the count is taken, so the first title is Untitled1 and not
        // Untitled0. The number keeps rising for as long as this recorder lives.
        kinds.append(kind);
        text.clear();
        return QStringLiteral("Untitled%1").arg(kinds.size());
    }
    // New text goes in front of what is already there, so two insertions into one document would
    // end up in reverse order.
    void insertText(const QString& t) override { text.prepend(t); }
    void setTitle(const QString& t) override { title = t; }

    QList<Kind> kinds;
    QString text;
    QString title;
};

// Reads column 0 of the top-level rows from top to bottom, so comparing the result checks order
// and count as well as names.
QStringList texts(const QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

// ASSERT_TRUE returns from the function it stands in, which is why this one returns void. A failed
// open records a fatal failure but leaves only this helper; the calling test runs on.
void write(const QString& path, const QByteArray& bytes)
{
    // Opening a file for writing does not create its folders, so they are made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes are flushed and the file closed when the local QFile goes out of scope, so a
    // wizard built afterwards reads the whole content.
    file.write(bytes);
}

// A template folder: info.cpt with the general element's attributes, and its text file.
void addTemplate(const QString& root, const QString& folder, const QByteArray& attributes, const QString& file = {},
                 const QByteArray& text = {})
{
    // The attributes are pasted in as they are, so callers pass them already quoted and escaped. A
    // folder such as "Mixed/1" makes template 1 in the category Mixed.
    write(root + QLatin1Char('/') + folder + QStringLiteral("/info.cpt"),
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ftemplate>\n<general " + attributes + "/>\n</ftemplate>\n");
    // Leaving out the file name writes info.cpt alone, which lets a test describe a template whose
    // text file does not exist.
    if (!file.isEmpty())
        write(root + QLatin1Char('/') + folder + QLatin1Char('/') + file, text);
}

// The test framework builds a new fixture for each test, so numbering starts again at Untitled1
// and the temporary folder starts empty. The folder is removed with the fixture.
class NewFileTest : public ::testing::Test
{
protected:
    RecordingDocuments documents;
    AnsweringPrompts prompts;
    QTemporaryDir dir;
};

TEST_F(NewFileTest, theJavaCategoryAndItsDefaultTemplateAreChosenAndOkOpensAnUntitledJavaDocument)
{
    DlgNewFile wizard(Installed, documents);
    DlgFileGeneral* page = wizard.page();
    EXPECT_EQ(texts(page->categories()), (QStringList{ QStringLiteral("Java Source Code"), QStringLiteral("Other"), QStringLiteral("Web") }));
    // A fatal check, since the next line dereferences the current item.
    ASSERT_TRUE(page->categories()->currentItem());
    EXPECT_EQ(page->categories()->currentItem()->text(0), QStringLiteral("Java Source Code"));
    EXPECT_EQ(texts(page->templates()),
              (QStringList{ QStringLiteral("Java Class"), QStringLiteral("Java Interface"), QStringLiteral("Java Main Class") }));
    ASSERT_TRUE(page->templates()->currentItem());
    EXPECT_EQ(page->templates()->currentItem()->text(0), QStringLiteral("Java Class"));
    EXPECT_TRUE(wizard.button(PromptService::IDOK)->isEnabled());
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("New File"));
    EXPECT_EQ(wizard.helpTopic(), QStringLiteral("SetFileTemp.html"));

    // click() does nothing on a disabled button, so this relies on the enabled state checked
    // above. The signal is delivered directly, without exec(), so the result can be read on the
    // next line.
    wizard.button(PromptService::IDOK)->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    ASSERT_EQ(documents.kinds, QList<Kind>{ Kind::Java });
    EXPECT_EQ(documents.title, QStringLiteral("Untitled1.java"));
    // The class carries the document's default title; the date is the local time now.
    EXPECT_TRUE(documents.text.contains(QStringLiteral("public class Untitled1 {")));
    EXPECT_TRUE(documents.text.contains(QStringLiteral("public Untitled1() {")));
    // No placeholder may survive: the class name and the constructor name both have to be
    // replaced, not just the first match.
    EXPECT_FALSE(documents.text.contains(QStringLiteral("FileName")));
    EXPECT_FALSE(documents.text.contains(QStringLiteral("FileDate")));
    // The time of the run is unknown, so only its shape is matched: two-digit fields, a four-digit
    // year and AM or PM.
    EXPECT_TRUE(documents.text.contains(QRegularExpression(QStringLiteral("Created on \\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d (AM|PM)"))))
        << documents.text.toStdString();
}

TEST_F(NewFileTest, aClickedCategoryListsItsTemplatesAndAClickedTemplateShowsItsDescription)
{
    DlgNewFile wizard(Installed, documents);
    DlgFileGeneral* page = wizard.page();
    auto* web = page->categories()->topLevelItem(2);
    page->categories()->setCurrentItem(web);
    // setCurrentItem() does not emit itemClicked, so the signal is sent by hand, after the current
    // row has moved, as with a real click.
    emit page->categories()->itemClicked(web, 0);
    EXPECT_EQ(texts(page->templates()), (QStringList{ QStringLiteral("HTML Page"), QStringLiteral("JSP Page"), QStringLiteral("Style Sheet") }));
    EXPECT_TRUE(page->descriptionText()->text().isEmpty());
    auto* jsp = page->templates()->topLevelItem(1);
    page->templates()->setCurrentItem(jsp);
    emit page->templates()->itemClicked(jsp, 0);
    // The description box shows the template's name, a CR LF pair and then its description.
    EXPECT_EQ(page->descriptionText()->text(), QStringLiteral("JSP Page\r\nA JSP page."));
    // A double click is the wizard's OK.
    page->OnListDoubleClick();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(documents.kinds, QList<Kind>{ Kind::Jsp });
    EXPECT_EQ(documents.title, QStringLiteral("Untitled1.jsp"));
}

// The extension ".JAVA" shows both rules at once: the image lookup misses it and gives OtherImage,
// while the kind is still Java. The title keeps the capitals, as Untitled1.JAVA.
TEST_F(NewFileTest, templatesChooseTheirImageByExactExtensionAndTheirDocumentKindWithoutCase)
{
    const QString root = dir.path();
    addTemplate(root, QStringLiteral("Mixed/1"), "name=\"Upper\" templateFile=\"U.txt\" extension=\".JAVA\"", QStringLiteral("U.txt"),
                "class FileName {}\n");
    addTemplate(root, QStringLiteral("Mixed/2"), "name=\"Sheet\" templateFile=\"s.css\" extension=\".css\"", QStringLiteral("s.css"), "a {}\n");
    addTemplate(root, QStringLiteral("Mixed/3"), "name=\"Bare\" templateFile=\"b.txt\"", QStringLiteral("b.txt"), "bare\n");
    addTemplate(root, QStringLiteral("Mixed/4"), "name=\"No text\" templateFile=\"gone.txt\" extension=\".xsd\"");
    // The general tag is never closed, so this is not well-formed XML. The next one is well formed
    // but has the wrong root element. Neither may appear in the list.
    write(root + QStringLiteral("/Mixed/5/info.cpt"), "<ftemplate><general name=\"Broken\"</ftemplate>");
    write(root + QStringLiteral("/Mixed/6/info.cpt"), "<other><general name=\"Wrong root\"/></other>");
    write(root + QStringLiteral("/Mixed/plain.txt"), "not a template folder");

    DlgNewFile wizard(root, documents);
    DlgFileGeneral* page = wizard.page();
    // Without a "Java Source Code" category nothing is chosen until the user clicks.
    EXPECT_EQ(page->categories()->currentItem(), nullptr);
    EXPECT_EQ(page->templates()->topLevelItemCount(), 0);
    page->categories()->setCurrentItem(page->categories()->topLevelItem(0));
    page->OnCategoryClick();
    // The expected order is that of folders 1 to 4, not alphabetical by name. The check is fatal
    // because the loop below fetches rows 0 to 3, and a missing row would be a null item.
    ASSERT_EQ(texts(page->templates()),
              (QStringList{ QStringLiteral("Upper"), QStringLiteral("Sheet"), QStringLiteral("Bare"), QStringLiteral("No text") }));

    struct Case { int row; int image; Kind kind; QString title; QString text; };
    const Case cases[] = {
        { 0, DlgFileGeneral::OtherImage, Kind::Java, QStringLiteral("Untitled1.JAVA"), QStringLiteral("class Untitled1 {}\n") },
        { 1, DlgFileGeneral::OtherImage, Kind::PlainText, QStringLiteral("Untitled2.css"), QStringLiteral("a {}\n") },
        { 2, DlgFileGeneral::NoExtensionImage, Kind::PlainText, QStringLiteral("Untitled3"), QStringLiteral("bare\n") },
        // A missing template text: an empty document, still titled with the extension.
        { 3, DlgFileGeneral::OtherImage, Kind::Xml, QStringLiteral("Untitled4.xsd"), QString() },
    };
    // The cases must run in table order, since the titles count the documents opened so far: the
    // third one, without an extension, is plain Untitled3.
    for (const Case& c : cases) {
        QTreeWidgetItem* item = page->templates()->topLevelItem(c.row);
        EXPECT_EQ(item->data(0, DlgFileGeneral::ImageRole).toInt(), c.image) << c.row;
        page->templates()->setCurrentItem(item);
        EXPECT_EQ(page->CreateFromTemplate(), c.title);
        EXPECT_EQ(documents.kinds.last(), c.kind) << c.row;
        EXPECT_EQ(documents.title, c.title);
        // The last case depends on the text being cleared on opening; otherwise "bare\n" from the
        // case before would still be there.
        EXPECT_EQ(documents.text, c.text) << c.row;
    }
}

// A template description of the table is passed over, without a crash; a sound one beside it
// is listed.
TEST_F(NewFileTest, descriptionsThatHideTheirNestingArePassedOver)
{
    for (const TrickyXml& c : trickyXmlTable("ftemplate")) {
        SCOPED_TRACE(c.name.toStdString());
        // A new folder for each row keeps one row's files from reaching the next.
        QTemporaryDir root;
        addTemplate(root.path(), QStringLiteral("Mixed/1"), "name=\"Sound\" templateFile=\"s.txt\"", QStringLiteral("s.txt"), "s\n");
        // The table's plain element is turned into a general element named Tricky, so a parser
        // that accepted the file would add a visible second row. The replacing is done on a copy,
        // as the table row is const.
        write(root.path() + QStringLiteral("/Mixed/2/info.cpt"),
              QByteArray(c.bytes).replace("<a>", "<general name=\"Tricky\">").replace("</a>", "</general>"));
        DlgNewFile wizard(root.path(), documents);
        DlgFileGeneral* page = wizard.page();
        page->categories()->setCurrentItem(page->categories()->topLevelItem(0));
        page->OnCategoryClick();
        EXPECT_EQ(texts(page->templates()), QStringList{QStringLiteral("Sound")});
    }
}

TEST_F(NewFileTest, withoutTemplatesOkOpensAnEmptyPlainTextDocument)
{
    // The folder is never created, so the wizard starts on a path that does not exist.
    DlgNewFile wizard(dir.path() + QStringLiteral("/missing"), documents);
    EXPECT_EQ(wizard.page()->categories()->topLevelItemCount(), 0);
    wizard.accept();
    EXPECT_EQ(documents.kinds, QList<Kind>{ Kind::PlainText });
    // With no template there is no extension to add, but the document is still numbered.
    EXPECT_EQ(documents.title, QStringLiteral("Untitled1"));
    EXPECT_TRUE(documents.text.isEmpty());
}

// The function is called on the class itself, so neither a wizard nor the fixture is needed.
// Unlisted and empty extensions fall back to plain text, and ".js" must not be taken for ".jsp".
TEST(NewFileKinds, extensionsChooseTheirDocumentKind)
{
    const QList<QPair<QString, Kind>> cases = {
        { QStringLiteral(".java"), Kind::Java },   { QStringLiteral(".Java"), Kind::Java },      { QStringLiteral(".xml"), Kind::Xml },
        { QStringLiteral(".xsl"), Kind::Xml },     { QStringLiteral(".dtd"), Kind::Xml },        { QStringLiteral(".XSD"), Kind::Xml },
        { QStringLiteral(".html"), Kind::Html },   { QStringLiteral(".htm"), Kind::Html },       { QStringLiteral(".jsp"), Kind::Jsp },
        { QStringLiteral(".js"), Kind::JavaScript }, { QStringLiteral(".css"), Kind::PlainText }, { QString(), Kind::PlainText },
        { QStringLiteral(".txt"), Kind::PlainText },
    };
    // A failed expectation does not stop the loop, so one run reports each wrong extension by
    // name.
    for (const auto& c : cases)
        EXPECT_EQ(DlgFileGeneral::KindOfExtension(c.first), c.second) << c.first.toStdString();
}

} // namespace
