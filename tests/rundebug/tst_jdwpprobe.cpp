// The probe tool run as a program against the fixtures.
#include "JvmSession.h"

#include <QFileInfo>
#include <QProcess>

TEST(JdwpProbeTest, PrintsFramesLocalsAndStepsUntilTheVmDies)
{
    const QString probe = QStringLiteral(QUENDRAIL_BIN_DIR "/jdwpprobe");
    if (!QFileInfo(probe).isExecutable())
        GTEST_SKIP() << "jdwpprobe is not built";
    ASSERT_FALSE(fixtureClasses().isEmpty());
    const int fFirst = markerLine("Fixture.java", "f-first");
    const int later = markerLine("Later.java", "later-first");
    QProcess p;
    p.start(probe, {"--cp", fixtureClasses(), "--main", "Fixture",
                    "--break", QStringLiteral("Fixture:%1").arg(fFirst),
                    "--break", QStringLiteral("Later:%1").arg(later), "--steps", "2"});
    ASSERT_TRUE(p.waitForFinished(180000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const QString g = QStringLiteral("  Fixture.g(int a, java.lang.String s) line %1").arg(markerLine("Fixture.java", "g-call"));
    const QStringList expected = {
        QStringLiteral("breakpoint Fixture.java:%1").arg(fFirst),
        QStringLiteral("  Fixture.f(int x) line %1").arg(fFirst),
        g,
        QStringLiteral("  Fixture.main(java.lang.String[] args) line %1").arg(markerLine("Fixture.java", "main-g")),
        QStringLiteral("  x = 4"),
        QStringLiteral("step Fixture.f(int x) line %1").arg(markerLine("Fixture.java", "f-return")),
        QStringLiteral("step ") + g.mid(2),
        QStringLiteral("breakpoint Later.java:%1").arg(later),
        QStringLiteral("  Later.run(int v) line %1").arg(later),
        QStringLiteral("  Fixture.main(java.lang.String[] args) line %1").arg(markerLine("Fixture.java", "main-later")),
        QStringLiteral("  v = 78"),
        QStringLiteral("vm death"),
    };
    EXPECT_EQ(lines, expected);
}
