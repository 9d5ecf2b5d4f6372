// The set-up of an editor's edit control from the settings: the language's colours and fonts,
// the fixed looks of line numbers, call tips and fold labels, and the caret.
#include "EditorTestSupport.h"

#include "editors/CGenericEditorDoc.h"
#include "editors/CJavaEditorDoc.h"
#include "editors/CJavaEditorView.h"
#include "editors/LanguageDocuments.h"
#include "editors/VemtoView.h"
#include "editcontrol/WordList.h"
#include "project/CGlobalSetting.h"
#include "project/EditorTextStyles.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// Changes a few settings for one test and puts them back.
class ChangedSettings
{
public:
    ChangedSettings()
        : m_styles(*settings()->textStyles.at(0).at(0)), m_comment(*settings()->textStyles.at(0).at(6)),
          m_period(settings()->caretBlinkingPeriod), m_line(settings()->curlineHighlight)
    {
    }
    ~ChangedSettings()
    {
        *settings()->textStyles.at(0).at(0) = m_styles;
        *settings()->textStyles.at(0).at(6) = m_comment;
        settings()->caretBlinkingPeriod = m_period;
        settings()->curlineHighlight = m_line;
    }
    static CGlobalSetting* settings() { return CGlobalSetting::getInstance(); }

private:
    EditorTextStyle m_styles;
    EditorTextStyle m_comment;
    int m_period;
    AdmColor m_line;
};

class ViewSetUpTest : public ::testing::TestWithParam<int>
{
protected:
    VemtoView* open(const char* name, const QByteArray& text)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        writeBytes(path, text);
        m_document.reset(MakeEditorDocument(GetParam(), nullptr, EditorHost::quiet()));
        if (!m_document || !m_document->OnOpenDocument(path))
            return nullptr;
        return m_document->GetView();
    }
    static const char* fileName()
    {
        switch (GetParam()) {
        case 302: return "build.xml";
        case 307: return "style.css";
        default: return "notes.txt";
        }
    }

    QTemporaryDir m_dir;
    SettingsScope m_scope;
    ChangedSettings m_changed;
    std::unique_ptr<CGenericEditorDoc> m_document;
};

TEST_P(ViewSetUpTest, LineNumbersCallTipsAndFoldLabelsKeepTheirLooksInEveryLanguage)
{
    CGlobalSetting* s = ChangedSettings::settings();
    s->textStyles.at(0).at(0)->size = 13;
    s->caretBlinkingPeriod = 730;
    s->curlineHighlight = 0x336699;
    VemtoView* view = open(fileName(), "text\n");
    ASSERT_NE(view, nullptr);

    EXPECT_EQ(view->SendMessage(Sci::SCI_STYLEGETFORE, 33), 0x808080);
    EXPECT_EQ(view->SendMessage(Sci::SCI_STYLEGETBACK, 33), 0xFFFFFF);
    EXPECT_EQ(view->SendMessage(Sci::SCI_STYLEGETSIZE, 33), 13) << "line numbers follow the default text's size";
    EXPECT_EQ(view->SendMessage(Sci::SCI_STYLEGETFORE, 38), 0x555555);
    EXPECT_EQ(view->SendMessage(Sci::SCI_STYLEGETBACK, 38), 0xCCFFFF);
    for (int label : {39, 129, 130, 131, 132, 133, 137, 138})
        EXPECT_EQ(view->SendMessage(Sci::SCI_STYLEGETFORE, label), 0x808080) << "fold label style " << label;
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETCARETPERIOD), 730);
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETCARETLINEBACK), 0x336699);
    EXPECT_EQ(view->SendMessage(Sci::SCI_STYLEGETSIZE, Sci::STYLE_DEFAULT), 13);
}

// A file opened with a large editor font: the line-number margin is as wide as "99" in the
// margin's own font, not as the numbers were before the font was set.
TEST_P(ViewSetUpTest, TheLineNumberMarginHoldsTwoDigitsInItsOwnFont)
{
    ChangedSettings::settings()->textStyles.at(0).at(0)->size = 14;
    VemtoView* view = open(fileName(), QByteArray("line\n").repeated(12));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->SendMessage(Sci::SCI_STYLEGETSIZE, Sci::STYLE_LINENUMBER), 14);
    const long digits = view->SendMessage(Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER, "99");
    EXPECT_GE(view->SendMessage(Sci::SCI_GETMARGINWIDTHN, 0), digits + 4) << "the margin clips the line numbers";
}

INSTANTIATE_TEST_SUITE_P(Languages, ViewSetUpTest, ::testing::Values(300, 302, 307));

class PlainViewSetUpTest : public ViewSetUpTest
{
};

TEST_P(PlainViewSetUpTest, PlainTextTakesTheSharedStylesOfTheSettings)
{
    CGlobalSetting* s = ChangedSettings::settings();
    s->textStyles.at(0).at(6)->fore = 0x123456; // "comment"
    s->textStyles.at(0).at(0)->fore = 0x0A0B0C; // "default"
    VemtoView* view = open(fileName(), "text\n");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->SendMessage(Sci::SCI_STYLEGETFORE, 1), 0x123456);
    EXPECT_EQ(view->SendMessage(Sci::SCI_STYLEGETFORE, Sci::STYLE_DEFAULT), 0x0A0B0C);
    // The plain text's own default entry also shows the styles 9 and 11.
    const long own = long(s->textStyles.at(0).at(0)->fore);
    EXPECT_EQ(view->SendMessage(Sci::SCI_STYLEGETFORE, 9), own);
    EXPECT_EQ(view->SendMessage(Sci::SCI_STYLEGETFORE, 11), own);
}

INSTANTIATE_TEST_SUITE_P(Plain, PlainViewSetUpTest, ::testing::Values(300));

// The Java view's styles come from the Java kind: the shared entries at the Java style numbers,
// then each of the kind's own styles at the number it names; its keyword sets 0-3.
TEST(JavaViewSetUpTest, TheJavaKindsStylesAndKeywordSetsComeFromTheSettings)
{
    SettingsScope scope;
    EditorTextStylesInDocuments& all = scope->textStyles;
    EditorTextStyles& shared = all.at(0);
    EditorTextStyles& java = all.at(1);
    // Distinct looks for every style of the two lists, put back afterwards.
    std::vector<EditorTextStyle> savedShared, savedJava;
    for (const auto& t : shared.styles)
        savedShared.push_back(*t);
    for (const auto& t : java.styles)
        savedJava.push_back(*t);
    const QByteArray savedKeywords[] = { shared.keywords, shared.commentKeywords, java.keywords, java.commentKeywords };
    struct Restore {
        std::function<void()> run;
        ~Restore() { run(); }
    } restore{ [&] {
        for (size_t i = 0; i < savedShared.size(); ++i)
            *shared.at(int(i)) = savedShared[i];
        for (size_t i = 0; i < savedJava.size(); ++i)
            *java.at(int(i)) = savedJava[i];
        shared.keywords = savedKeywords[0];
        shared.commentKeywords = savedKeywords[1];
        java.keywords = savedKeywords[2];
        java.commentKeywords = savedKeywords[3];
    } };
    for (int i = 0; i < shared.size(); ++i) {
        shared.at(i)->fore = AdmColor(0x100000 + i);
        shared.at(i)->bold = false;
    }
    for (int i = 0; i < java.size(); ++i) {
        java.at(i)->fore = AdmColor(0x200000 + i);
        java.at(i)->bold = i == 3;
    }
    shared.setKeywords("gamma");
    shared.setCommentKeywords("");
    java.setKeywords("alpha beta");
    java.setCommentKeywords("delta");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("A.java"));
    writeBytes(path, "class A {}\n");
    auto doc = std::make_unique<CJavaEditorDoc>(nullptr, EditorHost::quiet());
    ASSERT_TRUE(doc->OnOpenDocument(path));
    auto* view = static_cast<CJavaEditorView*>(doc->GetView());
    ASSERT_NE(view, nullptr);
    if (!view->isInitialised())
        view->OnInitialUpdate();

    // Shared entries at the Java style numbers: comment, keyword, commentlinedoc, brace.
    const std::pair<int, int> sharedAt[] = { { 1, 6 }, { 5, 5 }, { 15, 9 }, { 34, 10 }, { 4, 1 }, { 10, 2 } };
    for (const auto& [style, entry] : sharedAt)
        EXPECT_EQ(view->SendMessage(Sci::SCI_STYLEGETFORE, style), 0x100000 + entry) << "style " << style;
    // The kind's own list names its numbers; the identifier's style is not the first entry's.
    for (int i = 0; i < java.size(); ++i) {
        const int style = java.at(i)->styleNumber;
        ASSERT_GE(style, 0);
        EXPECT_EQ(view->SendMessage(Sci::SCI_STYLEGETFORE, style), 0x200000 + i) << java.at(i)->key.constData();
        EXPECT_EQ(view->SendMessage(Sci::SCI_STYLEGETBOLD, style) != 0, i == 3) << java.at(i)->key.constData();
    }

    const WordList& set0 = view->keywordList(0);
    EXPECT_EQ(set0.size(), 3u);
    for (const char* word : { "alpha", "beta", "gamma" })
        EXPECT_TRUE(set0.contains(word)) << word;
    const WordList& set1 = view->keywordList(1);
    EXPECT_EQ(set1.size(), 10u);
    for (const char* word : { "abstract", "final", "native", "private", "protected", "public", "void", "static", "strictfp", "synchronized" })
        EXPECT_TRUE(set1.contains(word)) << word;
    EXPECT_EQ(view->keywordList(2).size(), 1u);
    EXPECT_TRUE(view->keywordList(2).contains("delta"));
    EXPECT_EQ(view->keywordList(3).size(), 0u);
    doc->OnCloseDocument();
}

// Counts the reports of texts that hold characters that are no text.
class ReportingHost : public EditorHost
{
public:
    int reports = 0;
    void reportUnexpectedCharacters() override { ++reports; }
};

class ViewTextCheckTest : public ::testing::Test
{
protected:
    std::unique_ptr<CGenericEditorDoc> open(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("file.txt"));
        writeBytes(path, bytes);
        return openDocument(path, host);
    }

    QTemporaryDir m_dir;
    SettingsScope m_scope;
    ReportingHost host;
};

TEST_F(ViewTextCheckTest, OnlySingleByteCharactersThatAreNoTextInTheFirst4096AreReported)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool reported;
    };
    const Case cases[] = {
        { "text with tabs and line ends", "class A {\r\n\tint x; // ~\x7f\r\n}\r\n", false },
        { "UTF-8 letters take several bytes", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\n", false },
        { "empty", "", false },
        { "a NUL byte", QByteArray("ab\0cd\n", 6), true },
        { "a control character", "ab\x01" "cd\n", true },
        { "a form feed", "page\x0cnext\n", true },
        { "the last checked character", QByteArray(4095, 'a') + QByteArray(1, '\0'), true },
        { "past the checked characters", QByteArray(4096, 'a') + QByteArray(1, '\0'), false },
    };
    for (const Case& c : cases) {
        host.reports = 0;
        auto document = open(c.bytes);
        ASSERT_NE(document, nullptr) << c.name;
        EXPECT_EQ(host.reports, c.reported ? 1 : 0) << c.name;
        // The check reads; it leaves the text and the caret alone.
        EXPECT_EQ(textOf(*document).size(), c.bytes.size()) << c.name;
        EXPECT_EQ(document->GetView()->SendMessage(Sci::SCI_GETCURRENTPOS), 0) << c.name;
    }
}

// Keys of the edit component that would hide the main window's shortcuts do nothing in the
// editor; the others keep their commands.
TEST(ViewKeysTest, TheMainWindowsKeysDoNothingInTheEditor)
{
    QTemporaryDir dir;
    SettingsScope scope;
    const QString path = dir.filePath(QStringLiteral("keys.txt"));
    const QByteArray text = "one\n\ntwo\nthree\n";
    writeBytes(path, text);
    auto document = openDocument(path);
    ASSERT_NE(document, nullptr);
    VemtoView* view = document->GetView();
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case silenced[] = {
        { "Ctrl+D (duplicate)", Qt::Key_D, Qt::ControlModifier },
        { "Ctrl+T (transpose)", Qt::Key_T, Qt::ControlModifier },
        { "Ctrl+] (next paragraph)", Qt::Key_BracketRight, Qt::ControlModifier },
        { "Ctrl+Shift+] (extend to the next paragraph)", Qt::Key_BracketRight, Qt::ControlModifier | Qt::ShiftModifier },
        { "Ctrl+Shift+Z (redo)", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier },
    };
    const auto press = [view](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(view, &event);
    };
    for (const Case& c : silenced) {
        view->SendMessage(Sci::SCI_GOTOLINE, 2);
        view->SendMessage(Sci::SCI_INSERTTEXT, -1, "x");
        view->SendMessage(Sci::SCI_UNDO); // something to redo
        const long caret = view->SendMessage(Sci::SCI_GETCURRENTPOS);
        press(c.key, c.modifiers);
        EXPECT_EQ(view->GetText(), text) << c.name;
        EXPECT_EQ(view->SendMessage(Sci::SCI_GETCURRENTPOS), caret) << c.name;
        EXPECT_EQ(view->SendMessage(Sci::SCI_GETSELECTIONEMPTY), 1) << c.name;
    }
    // A key left to the component still works: Ctrl+Shift+L deletes the caret's line.
    view->SendMessage(Sci::SCI_GOTOLINE, 2);
    press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->GetText(), QByteArray("one\n\nthree\n"));
}

// A split frame's second view runs its own tasks, which read the document: closing the
// document ends the tasks of every view, not only the first one's.
TEST(JavaViewSetUpTest, ClosingTheDocumentEndsTheTasksOfTheSplitViewToo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("A.java"));
    writeBytes(path, "class A {}\n");
    auto doc = std::make_unique<CJavaEditorDoc>(nullptr, EditorHost::quiet());
    ASSERT_TRUE(doc->OnOpenDocument(path));
    QWidget frame;
    doc->createView(&frame);
    auto* split = qobject_cast<CJavaBaseView*>(doc->createSplitView(&frame));
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(doc->views().size(), 2);
    for (VemtoView* v : doc->views())
        EXPECT_FALSE(qobject_cast<CJavaBaseView*>(v)->isStopping());
    doc->OnCloseDocument();
    for (VemtoView* v : doc->views())
        EXPECT_TRUE(qobject_cast<CJavaBaseView*>(v)->isStopping());
    doc.reset();
}

} // namespace
