#pragma once

#include <QString>

// A port stored in a settings or project file. Every port field of those files is read
// here, so that each takes a bad value the same way.
class PortField {
public:
    // The port the text names: a whole decimal number from 1 to 65535, blanks around it
    // allowed. Anything else (out of range, no number, trailing text, empty) gives
    // defaultPort; then *message (when given) gets one line naming the file, the field and
    // the value, which also goes to the log.
    static int read(const QString& text, const QString& file, const QString& field, int defaultPort,
                    QString* message = nullptr);
};
