// The help folder that ships beside the program: a page for every topic that a window, a
// pane or a dialog of the program opens with F1 or Help Contents.

#include "ShellTestSupport.h"

#include "shell/kit/DesktopOpener.h"
#include "shell/kit/VemtoDialog.h"

#include <QDir>
#include <QDirIterator>
#include <QUrl>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

namespace {

const QString SourceDir = QStringLiteral(QUENDRAIL_SOURCE_DIR);

// The help map: the topic pages the program's sources and headers name ("Welcome.html",
// "FindText.html", the option pages' topics in their headers, ...).
QSet<QString> topicsNamedBySources()
{
    QSet<QString> topics;
    const QRegularExpression topic(QStringLiteral("\"([A-Z][A-Za-z0-9_]*\\.html)\""));
    for (const char* folder : { "shell", "editors", "projectui", "assist", "rundebug", "refactor", "options" }) {
        QDirIterator it(SourceDir + QLatin1Char('/') + QLatin1String(folder), { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = topic.globalMatch(text); m.hasNext();)
                topics.insert(m.next().captured(1));
        }
    }
    return topics;
}

TEST(HelpPages, EveryTopicTheProgramOpensHasItsPage)
{
    const QSet<QString> topics = topicsNamedBySources();
    ASSERT_TRUE(topics.contains(QStringLiteral("Welcome.html")));
    ASSERT_TRUE(topics.contains(QStringLiteral("FindText.html")));
    ASSERT_TRUE(topics.contains(QStringLiteral("OptionWorkspace.html"))) << "the option pages' topics are read";
    for (const QString& name : topics) {
        QFile page(SourceDir + QStringLiteral("/help/") + name);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << name.toStdString() << " has no page";
        const QString text = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("<h1>"))) << name.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("<b>F1</b>"))) << name.toStdString() << " names its keys";
    }
    // Help Contents opens the welcome page, which leads to every other topic.
    QFile welcome(SourceDir + QStringLiteral("/help/Welcome.html"));
    ASSERT_TRUE(welcome.open(QIODevice::ReadOnly));
    const QString contents = QString::fromUtf8(welcome.readAll());
    for (const QString& name : topics) {
        if (name != QStringLiteral("Welcome.html")) {
            EXPECT_TRUE(contents.contains(QStringLiteral("href=\"") + name + QLatin1Char('"'))) << name.toStdString();
        }
    }
}

// Without a browser (the desktop has no program for the page) the user is told which page
// could not be opened and where it is; a page that opens says nothing.
TEST(HelpPages, APageThatNoProgramOpensIsNamedInAMessage)
{
    struct Case
    {
        int answer;
        bool told;
    };
    const Case cases[] = { { DesktopOpener::NoHandler, true }, { DesktopOpener::Opened, false } };
    // A page of its own in the program's help folder (this test program's folder).
    const QString topic = QStringLiteral("NoBrowserProbe.html");
    const QString page = VemtoDialog::helpPagePath(topic);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(page).absolutePath()));
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body><h1>Probe</h1></body></html>");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ScriptedPrompts prompts;
        QStringList asked;
        DesktopOpener::setOpener([&](const QString& address) {
            asked << address;
            return c.answer;
        });
        VemtoDialog::openHelpTopic(topic);
        DesktopOpener::setOpener(nullptr);
        EXPECT_EQ(asked, QStringList{ QUrl::fromLocalFile(page).toString() });
        ASSERT_EQ(prompts.asked.size(), c.told ? 1 : 0);
        if (c.told) {
            const QString text = prompts.asked.first().text;
            EXPECT_TRUE(text.contains(topic + QStringLiteral(" could not be opened"))) << text.toStdString();
            EXPECT_TRUE(text.contains(page)) << text.toStdString();
        }
    }
    QFile::remove(page);
}

} // namespace
