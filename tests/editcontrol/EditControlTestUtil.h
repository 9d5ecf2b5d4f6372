/*
 * Gives the edit-control tests a Scintilla control that already holds lexed text, with short
 * accessors over its messages. Tests build a LexedControl from a text and a lexer name, find
 * positions by searching that text, and read fold levels, line states, styles and labels back. A
 * reader for test data files completes it.
 */
#pragma once

#include "editcontrol/CScintillaCtrl.h"
#include "editcontrol/LexDump.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <string>

// An edit control set up as the view of a language sets it, with a text lexed whole.
struct LexedControl {
    std::unique_ptr<CScintillaCtrl> control = std::make_unique<CScintillaCtrl>();

    // The order matters: the caller's properties come after the view defaults so that they win,
    // and the text comes last so that it is lexed with all settings in place.
    explicit LexedControl(const QByteArray& text, const QString& lexer = QStringLiteral("java"),
        const LexDump::Properties& properties = {})
    {
        LexDump::selectLexer(*control, lexer);
        LexDump::applyViewDefaults(*control, lexer);
        LexDump::applyProperties(*control, properties);
        LexDump::lexWhole(*control, text);
    }

    long send(unsigned int message, unsigned long w = 0, long l = 0) { return control->SendMessage(message, w, l); }
    int level(int line) { return static_cast<int>(send(QsciScintillaBase::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line))); }
    int number(int line) { return level(line) & 0xFFF; }
    // A level packs two numbers and flags: 0x04012400 gives number 0x400, the header bit 0x2000
    // and next 0x401.
    int next(int line) { return (level(line) >> 16) & 0xFFF; }
    bool header(int line) { return (level(line) & 0x2000) != 0; }
    int state(int line) { return static_cast<int>(send(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line))); }
    int style(int position) { return static_cast<int>(send(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position))); }
    int labelPos(int line) { return static_cast<int>(send(2521, static_cast<unsigned long>(line))); }
    int labelKind(int line) { return static_cast<int>(send(2527, static_cast<unsigned long>(line))); }
    int keyValue(int line, int key) { return control->lineLabels().lineKeyValue(line, key); }
    QByteArray text()
    {
        const int length = static_cast<int>(send(QsciScintillaBase::SCI_GETLENGTH));
        // Copies the characters, so the result stays valid when the control's text changes later.
        return QByteArray(reinterpret_cast<const char*>(send(QsciScintillaBase::SCI_GETCHARACTERPOINTER)), length);
    }
    // Position of the n-th occurrence (from 0) of a text.
    int find(const char* what, int occurrence = 0)
    {
        const QByteArray all = text();
        // Starting at -1 makes the first search begin at 0. Each later one begins one character
        // after the last hit, so overlapping occurrences count separately.
        qsizetype at = -1;
        for (int i = 0; i <= occurrence; ++i)
            at = all.indexOf(what, at + 1);
        return static_cast<int>(at);
    }
};

// Words of the markup fixtures for the JSP colouriser: tags, attributes, SGML words and script
// keywords in its one list.
inline constexpr char MarkupFixtureWords[] = "html head meta title style body div br hr img p script lang charset type "
                                             "class id onload width height src data-x DOCTYPE PUBLIC var function if return";

inline QByteArray readData(const QString& name)
{
    QFile file(QStringLiteral(QUENDRAIL_TEST_DATA "/") + name);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
