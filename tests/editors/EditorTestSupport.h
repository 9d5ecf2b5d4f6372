#pragma once

#include "editors/CGenericEditorDoc.h"
#include "editors/EditorHost.h"
#include "editors/VemtoView.h"
#include "project/CGlobalSetting.h"
#include "shell/ShellTestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// A generic editor document on a real (offscreen) view, read from a file.
inline std::unique_ptr<CGenericEditorDoc> openDocument(const QString& path, EditorHost& host = EditorHost::quiet())
{
    auto document = std::make_unique<CGenericEditorDoc>(nullptr, host);
    if (!document->OnOpenDocument(path))
        return nullptr;
    return document;
}

// A data file (relative to the tests' data folder) copied into dir and opened, so that no
// test changes the data file.
inline std::unique_ptr<CGenericEditorDoc> openDataCopy(const QTemporaryDir& dir, const QString& relative,
                                                       EditorHost& host = EditorHost::quiet())
{
    const QString path = dir.path() + QLatin1Char('/') + relative.section(QLatin1Char('/'), -1);
    writeBytes(path, bytesOf(QStringLiteral(QUENDRAIL_TEST_DATA "/") + relative));
    return openDocument(path, host);
}

inline QByteArray textOf(CGenericEditorDoc& document)
{
    return document.GetView()->GetText();
}

inline void setText(CGenericEditorDoc& document, const QByteArray& text)
{
    document.GetView()->SendMessage(QsciScintillaBase::SCI_SETTEXT, 0, text.constData());
}

// The line-end settings a test chooses; the defaults come back afterwards.
class SettingsScope
{
public:
    SettingsScope()
        : m_autoConvert(CGlobalSetting::getInstance()->autoConvert), m_defaultEol(CGlobalSetting::getInstance()->defaultEOL),
          m_silentReload(CGlobalSetting::getInstance()->silentReload)
    {
    }
    ~SettingsScope()
    {
        CGlobalSetting* s = CGlobalSetting::getInstance();
        s->autoConvert = m_autoConvert;
        s->defaultEOL = m_defaultEol;
        s->silentReload = m_silentReload;
    }
    CGlobalSetting* operator->() const { return CGlobalSetting::getInstance(); }

private:
    bool m_autoConvert;
    int m_defaultEol;
    bool m_silentReload;
};
