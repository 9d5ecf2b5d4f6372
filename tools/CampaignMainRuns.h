#pragma once

// The refactoring campaign's oracle of behaviour: the main methods of the sources that run
// without arguments, each run with java over the classes compiled before the campaign (twice:
// one that prints otherwise the second time, or does not end in time, is no oracle) and again
// over the classes of each refactoring applied. What it prints on its standard output and its
// exit code must stay as they were.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace campaign {

class MainRuns
{
public:
    static constexpr int MaxMains = 5;
    static constexpr int TimeoutMs = 20000;

    MainRuns(QString javaProgram, QStringList extraClassPath) : java(std::move(javaProgram)), classPath(std::move(extraClassPath)) {}

    // Keeps the candidates (binary names with dots) that run alike twice over the classes.
    void setUp(const QStringList& candidates, const QString& classes, const QString& workingFolder)
    {
        for (const QString& cls : candidates) {
            if (int(mains.size()) >= MaxMains)
                break;
            bool ended = false, again = false;
            const QByteArray first = run(classes, cls, workingFolder, ended);
            const QByteArray second = ended ? run(classes, cls, workingFolder, again) : QByteArray();
            if (ended && again && first == second)
                mains.emplace_back(cls, first);
        }
    }

    const std::vector<std::pair<QString, QByteArray>>& kept() const { return mains; }

    // The first main that behaves otherwise over these classes, with the first line that
    // differs; empty when every one behaves as before.
    QString difference(const QString& classes, const QString& workingFolder) const
    {
        for (const auto& [cls, expected] : mains) {
            bool ended = false;
            const QByteArray now = run(classes, cls, workingFolder, ended);
            if (!ended)
                return QStringLiteral("%1 no longer ends in %2 s").arg(cls).arg(TimeoutMs / 1000);
            if (now != expected) {
                const QList<QByteArray> a = expected.split('\n'), b = now.split('\n');
                for (int i = 0; i < std::max(a.size(), b.size()); ++i)
                    if (a.value(i) != b.value(i))
                        return QStringLiteral("%1 printed \"%2\" at line %3, before \"%4\"")
                            .arg(cls, QString::fromUtf8(b.value(i)).left(120))
                            .arg(i + 1)
                            .arg(QString::fromUtf8(a.value(i)).left(120));
            }
        }
        return QString();
    }

private:
    // The standard output and the exit code of one run; ended false when it did not end in
    // time or crashed the JVM.
    QByteArray run(const QString& classes, const QString& cls, const QString& workingFolder, bool& ended) const
    {
        QProcess process;
        process.setWorkingDirectory(workingFolder);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(java, {QStringLiteral("-cp"), (QStringList{classes} + classPath).join(QLatin1Char(':')), cls});
        ended = process.waitForFinished(TimeoutMs) && process.exitStatus() == QProcess::NormalExit;
        if (!ended) {
            process.kill();
            process.waitForFinished(10000);
            return QByteArray();
        }
        return process.readAllStandardOutput() + "\nexit " + QByteArray::number(process.exitCode());
    }

    QString java;
    QStringList classPath;
    std::vector<std::pair<QString, QByteArray>> mains;
};

} // namespace campaign
