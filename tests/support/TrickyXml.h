#pragma once

// XML texts that every reader of the program must refuse, quickly and without a crash: a
// file whose elements nest deeper than the readers allow, behind each construct whose end a
// scanner may place elsewhere than the XML reader does (a document type with an internal
// subset and a processing instruction, both ended by the reader at their first '>'; a
// comment, a CDATA section and attribute values holding '>' and "/>").

#include <QByteArray>
#include <QList>
#include <QString>

struct TrickyXml {
    QString name;
    QByteArray bytes;
};

// A table of such texts with the given root element (its attributes as given) around the nest,
// each at 300 and at 100,000 levels.
inline QList<TrickyXml> trickyXmlTable(const QByteArray& root, const QByteArray& rootAttributes = QByteArray())
{
    struct LeadIn {
        const char* name;
        const char* before; // before the root
        const char* inside; // at the start of the root's content
    };
    const LeadIn leadIns[] = {
        {"document type with an internal subset", "<!DOCTYPE s [ >\n", ""},
        {"processing instruction", "<?pi >\n", ""},
        {"comment", "", "<!-- ]> ?> --> "},
        {"CDATA section", "", "<![CDATA[ ]> ?> ]]>"},
        {"attribute values with '>' and '/>'", "", "<x a=\">\" b='/>'/>"},
    };
    QList<TrickyXml> table;
    for (const LeadIn& leadIn : leadIns) {
        for (int depth : {300, 100000}) {
            QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
            bytes += leadIn.before;
            bytes += "<" + root + (rootAttributes.isEmpty() ? QByteArray() : " " + rootAttributes) + ">";
            bytes += leadIn.inside;
            bytes += QByteArray("<a>").repeated(depth);
            bytes += QByteArray("</a>").repeated(depth);
            bytes += "</" + root + ">\n";
            table.append({QStringLiteral("%1, %2 deep").arg(QLatin1String(leadIn.name)).arg(depth), bytes});
        }
    }
    return table;
}

// The two texts of the table, 100,000 levels deep, that a scanner ending a document type at
// "]>" or a processing instruction at "?>" would let through to the XML reader's recursion:
// for the slower tests that start a program per text.
inline QList<TrickyXml> trickyXmlDeepest(const QByteArray& root, const QByteArray& rootAttributes = QByteArray())
{
    QList<TrickyXml> deepest;
    for (const TrickyXml& c : trickyXmlTable(root, rootAttributes))
        if (c.name.endsWith(QLatin1String("100000 deep")) && deepest.size() < 2)
            deepest.append(c);
    return deepest;
}

// What a reader says of every text of the table.
inline QString trickyXmlFault()
{
    return QStringLiteral("XML elements nested more than 256 levels deep");
}
