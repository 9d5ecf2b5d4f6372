// Re-lexing: restyling from any line start, or after inserting and deleting a character on
// any line, leaves the same styles, line states, levels and label data as one whole pass.

#include "EditControlTestUtil.h"

#include <gtest/gtest.h>

namespace {

// A whole pass over text by a fresh control that knows the class names another control has
// collected (the Java lexer keeps them in keyword list 3 until the list is set again).
// The markup fixtures are lexed by the JSP colouriser with their tags and script words known.
void knowMarkupWords(LexedControl& lexed, const QString& lexer)
{
    if (lexer != QLatin1String("jsp"))
        return;
    lexed.send(QsciScintillaBase::SCI_SETKEYWORDS, 0, reinterpret_cast<long>(MarkupFixtureWords));
    lexed.send(QsciScintillaBase::SCI_COLOURISE, 0, -1);
}

QByteArray wholePass(const CScintillaCtrl& knowing, const QByteArray& text, const QString& lexer)
{
    LexedControl lexed("", lexer);
    knowMarkupWords(lexed, lexer);
    const QByteArray classes = knowing.keywordList(3).joined();
    lexed.send(QsciScintillaBase::SCI_SETKEYWORDS, 3, reinterpret_cast<long>(classes.constData()));
    LexDump::lexWhole(*lexed.control, text);
    return LexDump::state(*lexed.control);
}

QString lexerOf(const char* file)
{
    const QString name = QString::fromLatin1(file);
    if (name.endsWith(QLatin1String(".js")))
        return QStringLiteral("js");
    if (name.endsWith(QLatin1String(".jsp")) || name.endsWith(QLatin1String(".htm")))
        return QStringLiteral("jsp");
    return QStringLiteral("java");
}

void restyleFromEndStyled(LexedControl& lexed)
{
    const long endStyled = lexed.send(QsciScintillaBase::SCI_GETENDSTYLED);
    lexed.send(QsciScintillaBase::SCI_COLOURISE, static_cast<unsigned long>(endStyled), -1);
}

class Relex : public ::testing::TestWithParam<const char*>
{
};

TEST_P(Relex, RestyleFromEveryLineStartEqualsWholePass)
{
    const QByteArray text = readData(GetParam());
    ASSERT_FALSE(text.isEmpty());
    LexedControl lexed(text, lexerOf(GetParam()));
    knowMarkupWords(lexed, lexerOf(GetParam()));
    // Class names met anywhere in the text are known to every later pass.
    const QByteArray whole = wholePass(*lexed.control, text, lexerOf(GetParam()));
    const int lines = static_cast<int>(lexed.send(QsciScintillaBase::SCI_GETLINECOUNT));
    for (int line = 0; line < lines; ++line) {
        const long start = lexed.send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        lexed.send(QsciScintillaBase::SCI_COLOURISE, static_cast<unsigned long>(start), -1);
        ASSERT_EQ(whole.toStdString(), LexDump::state(*lexed.control).toStdString()) << "restyled from line " << line;
    }
}

TEST_P(Relex, InsertAndDeleteOnEveryLineEqualsWholePass)
{
    const QByteArray text = readData(GetParam());
    LexedControl lexed(text, lexerOf(GetParam()));
    knowMarkupWords(lexed, lexerOf(GetParam()));
    ASSERT_EQ(wholePass(*lexed.control, text, lexerOf(GetParam())).toStdString(), LexDump::state(*lexed.control).toStdString())
        << "no class name used before its declaration";
    const int lines = static_cast<int>(lexed.send(QsciScintillaBase::SCI_GETLINECOUNT));
    for (const char* insert : {"\"", "/", "*", "{", "}", " ", "'"}) {
        for (int line = 0; line < lines; ++line) {
            const long lineStart = lexed.send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
            const long lineEnd = lexed.send(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
            for (const long at : {lineStart, (lineStart + lineEnd) / 2}) {
                lexed.send(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(at), reinterpret_cast<long>(insert));
                restyleFromEndStyled(lexed);
                const QByteArray changed = lexed.text();
                ASSERT_EQ(wholePass(*lexed.control, changed, lexerOf(GetParam())).toStdString(), LexDump::state(*lexed.control).toStdString())
                    << "after inserting " << insert << " at " << at << " on line " << line;
                lexed.send(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(at), 1);
                restyleFromEndStyled(lexed);
                ASSERT_EQ(wholePass(*lexed.control, text, lexerOf(GetParam())).toStdString(), LexDump::state(*lexed.control).toStdString())
                    << "after deleting " << insert << " at " << at << " on line " << line;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ContainerLexers, Relex, ::testing::Values("Imports.java", "Blocks.java", "Literals.java", "Script.js", "Page.jsp", "Server.jsp", "Markup.htm"),
    [](const auto& info) {
        std::string name = info.param;
        name[name.find('.')] = '_';
        return name;
    });

} // namespace
