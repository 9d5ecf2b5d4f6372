// lexdump [--lexer java|js|jsp|cpp|hypertext|xml] [--prop K=V]... FILE
// Lexes FILE in an edit control as the view of the language sets it up and prints the
// ".styled" form, an empty line, then the ".folded" form.

#include "foundation/RegularFile.h"
#include "editcontrol/CScintillaCtrl.h"
#include "editcontrol/LexDump.h"
#include "tools/LineBufferedOutput.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

// Lexes one file in an edit control and writes its styling and folding to standard output as text.
// The arguments are checked and the file is read before the control exists; then the lexer is
// chosen, the settings are applied and the text is lexed, after which both dumps are taken from
// the same control. Status 1 means the file could not be read, 2 a bad argument or lexer name.
int main(int argc, char** argv)
{
    lineBufferedOutput();
    // Must precede the QApplication, which picks its platform plugin when constructed. A value
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString lexer = QStringLiteral("java");
    LexDump::Properties properties;
    QString file;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--lexer") && i + 1 < args.size()) {
            lexer = args[++i];
        } else if (args[i] == QLatin1String("--prop") && i + 1 < args.size()) {
            const QByteArray pair = args[++i].toUtf8();
            const qsizetype eq = pair.indexOf('=');
            // Refuses an empty key as well as a missing '='. The split is at the first '=', so
            // a=b=c gives key a with value b=c.
            if (eq <= 0) {
                std::fprintf(stderr, "lexdump: property without '=': %s\n", pair.constData());
                return 2;
            }
            properties.emplace_back(pair.left(eq), pair.mid(eq + 1));
        } else if (file.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            file = args[i];
        } else {
            // Reached by an unknown switch, a second FILE, or --lexer or --prop standing last
            // without a value.
            std::fprintf(stderr, "usage: lexdump [--lexer java|js|jsp|cpp|hypertext|xml] [--prop K=V]... FILE\n");
            return 2;
        }
    }
    if (file.isEmpty()) {
        std::fprintf(stderr, "usage: lexdump [--lexer java|js|jsp|cpp|hypertext|xml] [--prop K=V]... FILE\n");
        return 2;
    }
    QString reason;
    const std::optional<QByteArray> read = RegularFile::readWhole(file, &reason);
    if (!read) {
        std::fprintf(stderr, "lexdump: %s\n", qPrintable(reason));
        return 1;
    }
    const QByteArray& text = *read;
    CScintillaCtrl control;
    if (!LexDump::selectLexer(control, lexer)) {
        std::fprintf(stderr, "lexdump: unknown lexer %s\n", qPrintable(lexer));
        return 2;
    }
    LexDump::applyViewDefaults(control, lexer);
    LexDump::applyProperties(control, properties);
    LexDump::lexWhole(control, text);
    QByteArray out = LexDump::styled(control);
    if (!out.endsWith('\n'))
        out += '\n';
    out += "\n" + LexDump::folded(control);
    // Written by byte count, so a NUL byte in the output does not cut it short.
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    return 0;
}
