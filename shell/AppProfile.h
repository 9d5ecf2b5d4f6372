#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>

#include <QSettings>

// The framework profile: an ini file "profile.ini" in the per-user folder that keeps the
// recent lists, the interface language and the keyboard shortcuts under their section and
// value names. The empty section name is the application's own key.
class AppProfile
{
public:
    static constexpr const char* FileName = "profile.ini";

    // Where the profile lives; set once at start-up (tests point it into a scratch folder).
    static void setPath(const QString& iniPath);
    static QString path();

    static std::unique_ptr<QSettings> open();

    static QVariant value(const QString& section, const QString& name, const QVariant& fallback = {});
    static void setValue(const QString& section, const QString& name, const QVariant& value);
    static bool contains(const QString& section, const QString& name);
    static void remove(const QString& section, const QString& name);
    static int intValue(const QString& section, const QString& name, int fallback);
    static QByteArray binaryValue(const QString& section, const QString& name);
    static void flush();
};
