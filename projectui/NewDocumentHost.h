#pragma once

#include <QString>

// What the new file wizard needs of the application: a new, untitled editor document.
class NewDocumentHost
{
public:
    enum class Kind { PlainText, Java, Xml, Html, Jsp, JavaScript };

    virtual ~NewDocumentHost() = default;
    // Opens a new, untitled, shown document of the kind; its default title ("Untitled1"),
    // or a null string when none was opened.
    virtual QString openUntitled(Kind kind) = 0;
    // Of the document openUntitled opened last: text put at its start, and its new title.
    virtual void insertText(const QString& text) = 0;
    virtual void setTitle(const QString& title) = 0;
};
