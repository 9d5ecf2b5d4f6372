// The web editors as a user meets them, through the webassist tool on a script of a project:
// lists while typing, the complete command, call and hover tips, go to definition; and a
// script outside every project that offers nothing while typing.

#include "EditorTestSupport.h"
#include "editors/CJavaBaseView.h"
#include "editors/LanguageDocuments.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using Sci = QsciScintillaBase;

class WebAssistToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_script = m_dir.filePath(QStringLiteral("app.js"));
        writeBytes(m_script, bytesOf(QStringLiteral(QUENDRAIL_TEST_DATA "/web/app.js")));
    }
    // The tool's output lines without the platform's notes.
    QStringList run(const QStringList& args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QStringLiteral(QUENDRAIL_BIN_DIR "/webassist"), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString at(int line, int column) const { return QStringLiteral("%1:%2:%3").arg(m_script).arg(line).arg(column); }

    QTemporaryDir m_dir;
    QString m_script;
};

TEST_F(WebAssistToolTest, TypedDotListsTheMembersOfTheExpressionsType)
{
    const QStringList document = run({ QStringLiteral("--type"), QStringLiteral("document."), at(8, 1) });
    EXPECT_TRUE(document.contains(QStringLiteral("getElementById(elementId)\tElement"))) << document.join('\n').toStdString();
    ASSERT_FALSE(document.isEmpty());
    EXPECT_TRUE(document.last().startsWith(QStringLiteral("list=js items="))) << document.last().toStdString();

    const QStringList object = run({ QStringLiteral("--type"), QStringLiteral("origin."), at(8, 1) });
    EXPECT_TRUE(object.contains(QStringLiteral("x\t?"))) << object.join('\n').toStdString();
    EXPECT_TRUE(object.contains(QStringLiteral("y\t?")));

    const QStringList inString = run({ QStringLiteral("--type"), QStringLiteral("'origin."), at(8, 1) });
    EXPECT_EQ(inString.value(0), QStringLiteral("list=none items=0")) << "a '.' inside a string asks for nothing";
}

TEST_F(WebAssistToolTest, CallTipAfterTheParenthesisAndHoverTypes)
{
    const QStringList typed = run({ QStringLiteral("--type"), QStringLiteral("area("), at(8, 1) });
    EXPECT_TRUE(typed.contains(QStringLiteral("tip=Number area(width,height)"))) << typed.join('\n').toStdString();
    const QStringList hover = run({ QStringLiteral("--tip"), at(6, 6) });
    ASSERT_EQ(hover.size(), 1);
    EXPECT_NE(hover[0], QStringLiteral("tip=")) << "the hover over a variable shows its type";
}

TEST_F(WebAssistToolTest, GoToDefinitionSelectsTheDeclaredName)
{
    EXPECT_EQ(run({ QStringLiteral("--definition"), at(7, 13) }), QStringList{ m_script + QStringLiteral(":5:10") });
    EXPECT_EQ(run({ QStringLiteral("--definition"), at(8, 1) }), QStringList{ QStringLiteral("none") });
}

// A name a page's script calls is declared in the script the page includes, or in the page.
TEST_F(WebAssistToolTest, GoToDefinitionReachesIntoAnIncludedScript)
{
    const QString lib = m_dir.filePath(QStringLiteral("lib.js"));
    const QString page = m_dir.filePath(QStringLiteral("index.html"));
    writeBytes(lib, "// helpers\nfunction sum(a, b) {\n    return a + b;\n}\nvar limits = { top: 9 };\n");
    writeBytes(page, "<html>\n<head><script src=\"lib.js\"></script></head>\n<body>\n<script>\n"
                     "var total = sum(1, 2);\nfunction local() { return limits.top; }\nlocal();\n</script>\n</body>\n</html>\n");
    const struct
    {
        int line, column;
        QString expected;
    } cases[] = {
        { 5, 14, lib + QStringLiteral(":2:10") },   // a function of the included script
        { 6, 28, lib + QStringLiteral(":5:5") },    // a variable of the included script
        { 7, 2, page + QStringLiteral(":6:10") },   // the page's own function stays in the page
    };
    for (const auto& c : cases)
        EXPECT_EQ(run({ QStringLiteral("--definition"), QStringLiteral("%1:%2:%3").arg(page).arg(c.line).arg(c.column) }),
                  QStringList{ c.expected })
            << c.line << ':' << c.column;
}

TEST(LooseScriptTest, AScriptOutsideEveryProjectOffersNoListWhileTyping)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("loose.js"));
    writeBytes(path, "var a = document;\n");
    std::unique_ptr<CGenericEditorDoc> document(MakeEditorDocument(306, nullptr, EditorHost::quiet()));
    ASSERT_TRUE(document->OnOpenDocument(path));
    auto* view = qobject_cast<CJavaBaseView*>(document->GetView());
    ASSERT_NE(view, nullptr);
    if (!view->isInitialised())
        view->OnInitialUpdate();
    QWidget window;
    view->setParent(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    view->setFocus();
    QApplication::processEvents();
    view->SendMessage(Sci::SCI_COLOURISE, 0, -1);
    view->SendMessage(Sci::SCI_GOTOPOS, 16); // after "document"
    view->SendMessage(Sci::SCI_REPLACESEL, 0, ".");
    EXPECT_EQ(view->requests().listState.load(), 0);
    EXPECT_EQ(view->threadsMonitor().liveCount(), 0);
    EXPECT_FALSE(view->SendMessage(Sci::SCI_AUTOCACTIVE));
    view->OnDestroy();
    view->setParent(nullptr);
}

} // namespace
