#pragma once

#include "options/DlgOptionsGridPage.h"

#include <memory>

class QProcess;
class QTemporaryDir;

// The Ant page: which Ant runs builds and its extra switches. The chosen Ant home is checked
// by running its "bin/ant -version"; the result is shown as the description of "Ant Home".
class DlgOptionsAnt : public DlgOptionsGridPage
{
    Q_OBJECT
public:
    DlgOptionsAnt(QDialog* owner, OptionsEffects& effects);

    // The Ant found on PATH (its home, the folder above its "bin"); the program folder's "ant"
    // when there is none.
    static QString DefaultAntHome();
    // "Ant version: " and the first line of "ANT_HOME/bin/ant -version" when that ends with
    // exit code 0 and the line begins with "Apache Ant"; "Invalid ant home path." otherwise.
    // Runs in an empty temporary folder, without a shell, for at most 10 seconds.
    static QString CheckAntHome(const QString& antHome);
    ~DlgOptionsAnt() override;
    // True while the check of the shown Ant home runs; its result becomes the description.
    bool checking() const { return m_check != nullptr; }

protected:
    void OnRestored() override;
    void OnGridNotify(const QString& caption);
    void OnGridButton(const QString& caption);

private:
    // Starts "bin/ant -version" of the home in workDir; null when there is no such program.
    static QProcess* StartCheck(const QString& antHome, const QString& workDir, QObject* parent);
    static QString CheckResult(QProcess& finished);
    // The page runs the check without waiting for it, so that the dialog opens at once.
    void RunCheck();
    void StopCheck();

    QProcess* m_check = nullptr;
    std::unique_ptr<QTemporaryDir> m_checkDir;
};
