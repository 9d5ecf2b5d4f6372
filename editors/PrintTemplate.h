#pragma once

#include <QDateTime>
#include <QString>

// The text of a header or footer section: "%P" the page number, "%f" the path (the title when
// there is none), "%n" the title, then the date and time codes of strftime. Any other code
// leaves the whole template as it is. A "%" inside an inserted path, title or number is kept
// as it stands, so a path holding "%d" prints unchanged.
QString ExpandPrintTemplate(const QString& text, int page, const QString& path, const QString& title,
                            const QDateTime& now = QDateTime::currentDateTime());
