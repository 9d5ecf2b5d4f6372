#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The program's string table. Texts come from the loaded language library first, then
// from the program's own table; a missing id gives "???".
QString LoadResourceString(int id);

// The string of the id used as a format with "%1"-style inserts; "???" when the id is missing.
QString FormatResourceString(int id, const QStringList& inserts = {});

// Message-format inserts: "%1" to "%99" take the inserts (an optional "!fmt!" after the
// number is accepted and the insert is used as text), "%%" gives "%", "%n" a line end,
// "%r" a carriage return, "%t" a tab, "%0" ends the text. An insert number without an
// insert stays as it is written.
QString FormatText(const QString& format, const QStringList& inserts = {});

namespace StringTable {

// The program's own text of an id (no language library); null when the id is missing.
QString builtIn(int id);
bool hasBuiltIn(int id);

// Texts of the loaded language library, consulted before the program's own table.
void setLanguageTexts(const QHash<int, QString>& texts);
void clearLanguageTexts();

} // namespace StringTable
