#include "../ShellTestSupport.h"

#include "shell/AppProfile.h"

#include "project/CGlobalSetting.h"

#include <QDir>

ScratchHome::ScratchHome()
{
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    m_oldData = qgetenv("XDG_DATA_HOME");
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
}

QString ScratchHome::perUserFolder() const
{
    return m_dir.path() + QStringLiteral("/config/Quendrail IDE for Java");
}
