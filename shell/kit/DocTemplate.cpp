/*
 * Describes a kind of document through the fields of one resource string, split at its line
 * breaks, and makes its documents with the factory it was given.
 */
#include "shell/kit/DocTemplate.h"

#include "shell/kit/ShellDocument.h"
#include "shell/kit/StringTable.h"

DocTemplate::DocTemplate(int resourceId, Factory factory)
    : m_resourceId(resourceId), m_factory(std::move(factory))
{
}

QString DocTemplate::docString(DocStringIndex index) const
{
    if (!StringTable::hasBuiltIn(m_resourceId))
        return QString();
    const QStringList fields = LoadResourceString(m_resourceId).split(QLatin1Char('\n'));
    // A string with too few fields gives an empty text for the missing ones.
    return index < fields.size() ? fields.at(index) : QString();
}

QStringList DocTemplate::extensions() const
{
    QStringList out;
    for (const QString& e : docString(FilterExt).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << e.trimmed();
    return out;
}

bool DocTemplate::matchesExtension(const QString& path) const
{
    for (const QString& e : extensions())
        if (path.endsWith(e, Qt::CaseInsensitive))
            return true;
    return false;
}

ShellDocument* DocTemplate::createDocument()
{
    return m_factory ? m_factory(this) : nullptr;
}

QString DocTemplate::nextUntitledTitle()
{
    QString name = docString(DocName);
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    // The count rises before it is used, so numbering starts at 1, and it never goes back, so a
    // number is not given twice.
    return name + QString::number(++m_untitledCount);
}
