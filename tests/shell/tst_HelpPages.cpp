// The help folder that ships beside the program: a page for every topic that a window, a
// pane or a dialog of the program opens with F1 or Help Contents.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

namespace {

const QString SourceDir = QStringLiteral(QUENDRAIL_SOURCE_DIR);

// The topic pages the program's sources name ("Welcome.html", "FindText.html", ...).
QSet<QString> topicsNamedBySources()
{
    QSet<QString> topics;
    const QRegularExpression topic(QStringLiteral("\"([A-Z][A-Za-z0-9_]*\\.html)\""));
    for (const char* folder : { "shell", "editors", "projectui", "assist", "rundebug", "refactor", "options" }) {
        QDirIterator it(SourceDir + QLatin1Char('/') + QLatin1String(folder), { QStringLiteral("*.cpp") }, QDir::Files,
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

} // namespace
