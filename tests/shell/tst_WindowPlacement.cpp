// The main window's frame, title bar included, lies on the screen at every start, whatever the
// scale and whatever placement the last start (at another scale, on another screen) saved.
// The scale is read when the application object is made, so each start is a run of this test
// program of its own, over the settings the starts before it wrote.

#include "ShellTestSupport.h"

#include "shell/AppProfile.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include "support/TestProcess.h"

namespace {

constexpr char ChildVariable[] = "QUENDRAIL_PLACEMENT_CHILD";
constexpr char ReportLine[] = "placement frame ";

QString rectText(const QRect& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The program started with its window shown, as a user starts it; its frame and the screen's
// room reported on the standard output; then closed as the user closes it, which keeps the
// placement in the settings.
TEST(WindowPlacementChild, StartsShownReportsTheFrameAndCloses)
{
    if (!qEnvironmentVariableIsSet(ChildVariable))
        GTEST_SKIP() << "a start of WindowPlacement.TheFrameLiesOnTheScreenAtEveryStartWhateverTheScale";
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    CTarnGuiApp app;
    app.setProgramFolder(programDir.path());
    app.setShowMainWindow(true);
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.mainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QApplication::processEvents();
    const QRect outer = frame->frameGeometry();
    const QRect room = frame->screen()->availableGeometry();
    std::printf("%s%s room %s\n", ReportLine, qPrintable(rectText(outer)), qPrintable(rectText(room)));
    std::fflush(stdout);
    EXPECT_TRUE(room.contains(outer)) << rectText(outer).toStdString() << " in " << rectText(room).toStdString();
    frame->close();
    app.ExitInstance(0);
}

struct Start
{
    const char* name;
    const char* scale;
    std::optional<QRect> saved; // the normal rectangle put into the settings before the start
};

// Puts the normal rectangle into the settings the last start wrote.
bool savePlacement(const QString& settingsPath, const QRect& r)
{
    QString text = QString::fromUtf8(readFile(settingsPath));
    const auto set = [&text](const QString& attribute, int value) {
        const QRegularExpression pattern(QRegularExpression::escape(attribute) + QStringLiteral("=\"-?\\d+\""));
        if (!text.contains(pattern))
            return false;
        text.replace(pattern, QStringLiteral("%1=\"%2\"").arg(attribute).arg(value));
        return true;
    };
    const bool all = set(QStringLiteral("rcNormalPosition.left"), r.left()) && set(QStringLiteral("rcNormalPosition.top"), r.top())
        && set(QStringLiteral("rcNormalPosition.right"), r.left() + r.width()) && set(QStringLiteral("rcNormalPosition.bottom"), r.top() + r.height())
        && set(QStringLiteral("showCmd"), 1);
    if (all)
        writeFile(settingsPath, text.toUtf8());
    return all;
}

} // namespace

// The starts see one offscreen screen of 1,600 by 1,000 pixels (1,067 by 667 at a scale of
// 1.5), whose windows have a frame. The first start at 1.5 used to place the window's client
// area at the top of the screen with the frame beyond it, and the next start at 1 took that
// placement over.
TEST(WindowPlacement, TheFrameLiesOnTheScreenAtEveryStartWhateverTheScale)
{
    ScratchHome home;
    const QString settings = home.perUserFolder() + QStringLiteral("/settings.xml");
    QTemporaryDir platform;
    const QString screens = platform.filePath(QStringLiteral("screens.json"));
    writeFile(screens, R"({ "screens": [ { "name": "Wide", "x": 0, "y": 0, "width": 1600, "height": 1000,
                              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })");
    const Start starts[] = {
        { "the first start, at 1.5", "1.5", std::nullopt },
        { "the next start, at 1, over what the first one saved", "1", std::nullopt },
        { "at 1.5, over a start at 1 that filled the screen", "1.5", QRect(0, 0, 1600, 1000) },
        { "at 1, over a window at the top left edge", "1", QRect(0, 0, 1200, 800) },
        { "at 1, above and left of the screen", "1", QRect(-300, -200, 1200, 800) },
        { "at 1.5, past the bottom right", "1.5", QRect(900, 600, 1000, 700) },
        { "at 1, on a screen that is gone", "1", QRect(5000, 40, 1200, 800) },
        { "at 1.25, over what the start at 1 saved", "1.25", std::nullopt },
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        if (start.saved)
            ASSERT_TRUE(savePlacement(settings, *start.saved)) << readFile(settings).toStdString();
        TestProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(start.scale));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=WindowPlacementChild.*") });
        ASSERT_TRUE(child.waitForFinished(120000)) << "the start did not end";
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const QString err = QString::fromUtf8(child.readAllStandardError());
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << "crashed:\n" << err.toStdString();
        const QRegularExpressionMatch m = QRegularExpression(QString::fromLatin1(ReportLine)
                                                             + QStringLiteral("(-?\\d+) (-?\\d+) (\\d+) (\\d+) room (-?\\d+) (-?\\d+) (\\d+) (\\d+)"))
                                              .match(out);
        ASSERT_TRUE(m.hasMatch()) << out.toStdString() << err.toStdString();
        const QRect frame(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        const QRect room(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt(), m.captured(8).toInt());
        EXPECT_TRUE(room.contains(frame)) << "frame " << rectText(frame).toStdString() << ", room " << rectText(room).toStdString();
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    }
}
