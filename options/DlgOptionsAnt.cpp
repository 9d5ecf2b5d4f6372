/*
 * Finds, checks and shows the Ant home on a property grid. Each trigger (construction, an edited
 * item, a chosen folder, restored defaults) ends in RunCheck, which drops a check still running,
 * starts "bin/ant -version" through StartCheck and returns at once. The finished process reports
 * back by signal, and CheckResult turns its output into the description of "Ant Home". m_check is
 * set only while a check runs. CheckAntHome does the same work but waits for the answer.
 */
#include "options/DlgOptionsAnt.h"

#include "platform/AppFolders.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/PropertyGrid.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace {
const QString UseDefault = QStringLiteral("Use Default");
const QString AntHome = QStringLiteral("Ant Home");
const QString InvalidHome = QStringLiteral("Invalid ant home path.");
constexpr int CheckTimeoutMs = 10000;
} // namespace

DlgOptionsAnt::DlgOptionsAnt(QDialog* owner, OptionsEffects& effects)
    : DlgOptionsGridPage(6, QStringLiteral("Ant"), QStringLiteral("OptionAnt.html"), owner, effects)
{
    const bool useDefault = grid()->number(UseDefault) != 0;
    if (useDefault) {
        grid()->setText(AntHome, DefaultAntHome());
        grid()->saveValues();
    }
    grid()->setItemReadOnly(AntHome, useDefault);
    // Connected after the home is filled in, so that filling it starts nothing; the first check is
    // the call below.
    connect(grid(), &PropertyGrid::itemValueChanged, this, &DlgOptionsAnt::OnGridNotify);
    connect(grid(), &PropertyGrid::inPlaceButtonClicked, this, &DlgOptionsAnt::OnGridButton);
    RunCheck();
}

QString DlgOptionsAnt::DefaultAntHome()
{
    const QString ant = QStandardPaths::findExecutable(QStringLiteral("ant"));
    if (!ant.isEmpty()) {
        // Links are resolved first: if /usr/bin/ant points to /opt/ant/bin/ant, the home is
        // /opt/ant. A program that does not lie in a "bin" folder falls through to the program
        // folder.
        const QFileInfo real(QFileInfo(ant).canonicalFilePath());
        QDir bin = real.dir();
        if (bin.dirName() == QLatin1String("bin") && bin.cdUp())
            return bin.absolutePath();
    }
    return AppFolders::programFolder() + QStringLiteral("/ant");
}

QProcess* DlgOptionsAnt::StartCheck(const QString& antHome, const QString& workDir, QObject* parent)
{
    const QString program = QDir(antHome).filePath(QStringLiteral("bin/ant"));
    // workDir is empty when the caller could not create its temporary folder; then nothing is
    // started.
    if (antHome.trimmed().isEmpty() || !QFileInfo(program).isExecutable() || workDir.isEmpty())
        return nullptr;
    auto* p = new QProcess(parent);
    p->setWorkingDirectory(workDir); // empty: no build file can be found, so nothing is built
    p->setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ANT_HOME"), antHome);
    p->setProcessEnvironment(env);
    p->start(program, {QStringLiteral("-version")});
    return p;
}

QString DlgOptionsAnt::CheckResult(QProcess& p)
{
    const QString first = QString::fromUtf8(p.readAll()).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !first.startsWith(QLatin1String("Apache Ant")))
        return InvalidHome;
    return QStringLiteral("Ant version: ") + first;
}

QString DlgOptionsAnt::CheckAntHome(const QString& antHome)
{
    // Declared before the process, so the process is destroyed first and the folder is removed
    // after it.
    QTemporaryDir empty;
    std::unique_ptr<QProcess> p(StartCheck(antHome, empty.isValid() ? empty.path() : QString(), nullptr));
    if (!p)
        return InvalidHome;
    if (!p->waitForFinished(CheckTimeoutMs)) {
        p->kill();
        p->waitForFinished(1000);
        return InvalidHome;
    }
    return CheckResult(*p);
}

DlgOptionsAnt::~DlgOptionsAnt()
{
    StopCheck();
}

void DlgOptionsAnt::StopCheck()
{
    if (!m_check)
        return;
    // Disconnected before the kill: waitForFinished would otherwise deliver the finished signal,
    // whose handler clears m_check while it is still in use here.
    m_check->disconnect(this);
    m_check->kill();
    m_check->waitForFinished(5000);
    delete m_check;
    m_check = nullptr;
    m_checkDir.reset();
}

void DlgOptionsAnt::RunCheck()
{
    StopCheck();
    m_checkDir = std::make_unique<QTemporaryDir>();
    m_check = StartCheck(grid()->text(AntHome), m_checkDir->isValid() ? m_checkDir->path() : QString(), this);
    if (!m_check) {
        grid()->setItemDescription(AntHome, InvalidHome);
        return;
    }
    // The timer is a child of the process and goes with it, so it cannot hit a later check. A
    // killed process ends as a crash, which CheckResult reports as an invalid home.
    auto* timeout = new QTimer(m_check);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, m_check, [p = m_check] { p->kill(); });
    timeout->start(CheckTimeoutMs);
    connect(m_check, &QProcess::finished, this, [this] {
        grid()->setItemDescription(AntHome, CheckResult(*m_check));
        // Deletion is deferred because this runs inside a signal of the process itself.
        m_check->deleteLater();
        m_check = nullptr;
    });
    connect(m_check, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A program that fails to start sends no finished signal, so it is handled here; a crash
        // or kill is left to the handler above.
        if (error != QProcess::FailedToStart)
            return;
        grid()->setItemDescription(AntHome, InvalidHome);
        m_check->deleteLater();
        m_check = nullptr;
    });
}

void DlgOptionsAnt::OnGridNotify(const QString& caption)
{
    if (caption == UseDefault) {
        const bool on = grid()->number(UseDefault) != 0;
        grid()->setItemReadOnly(AntHome, on);
        if (on)
            grid()->setText(AntHome, DefaultAntHome());
        RunCheck();
    } else if (caption == AntHome) {
        RunCheck();
    }
}

void DlgOptionsAnt::OnGridButton(const QString& caption)
{
    if (caption != AntHome)
        return;
    const QString docs = AppFolders::documentsFolder();
    // Makes sure that the folder the chooser opens in exists.
    QDir().mkpath(docs);
    const QString chosen = PromptService::chooseFolder(QStringLiteral("Select Ant Home"), docs, true);
    if (chosen.isEmpty())
        return;
    grid()->setText(AntHome, chosen);
    RunCheck();
}

void DlgOptionsAnt::OnRestored()
{
    RunCheck();
}
