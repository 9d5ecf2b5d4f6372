#include "../ShellTestSupport.h"

#include "shell/AppProfile.h"

#include "project/CGlobalSetting.h"

#include <QDir>

ScratchHome::ScratchHome()
{
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    m_oldData = qgetenv("XDG_DATA_HOME");
    m_oldTemp = qgetenv("TMPDIR");
    m_hadTemp = qEnvironmentVariableIsSet("TMPDIR");
    // The program's private temporary folder is one per user and emptied at exit: tests that
    // run side by side each get their own, as one program per user would.
    QDir().mkpath(m_dir.path() + QStringLiteral("/tmp"));
    qputenv("TMPDIR", (m_dir.path() + QStringLiteral("/tmp")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (m_dir.path() + QStringLiteral("/data")).toUtf8());
    QDir().mkpath(perUserFolder());
    AppProfile::setPath(perUserFolder() + QStringLiteral("/profile.ini"));
    CGlobalSetting::setSettingsFilePath(QString());
}

ScratchHome::~ScratchHome()
{
    if (CGlobalSetting::hasInstance())
        CGlobalSetting::removeInstance();
    AppProfile::setPath(QString());
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    qputenv("XDG_DATA_HOME", m_oldData);
    if (m_hadTemp)
        qputenv("TMPDIR", m_oldTemp);
    else
        qunsetenv("TMPDIR");
}

QString ScratchHome::perUserFolder() const
{
    return m_dir.path() + QStringLiteral("/config/Quendrail IDE for Java");
}
