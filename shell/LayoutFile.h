#pragma once

#include <QList>
#include <QString>

// The layout file "layout_3.0.1.xml" in the per-user folder: root "Settings" with one
// section per layout mode ("NormalSetting", "RunSetting"), each holding the subsections
// "CommandBars", "Options" and "DockingPane".
class LayoutFile
{
public:
    static constexpr const char* Version = "3.0.1";

    struct Element
    {
        QString name;
        QList<QPair<QString, QString>> attributes;
        QString text;
        QList<Element> children;

        const Element* child(const QString& childName) const;
        Element* child(const QString& childName);
        QString attribute(const QString& attributeName) const;
    };

    // "NormalSetting" for 0, "RunSetting" for 1, empty for any other mode.
    static QString modeName(int mode);
    // Per-user folder + "/layout_3.0.1.xml".
    static QString defaultPath();

    // False when the file is missing, empty, not well-formed or its root is not "Settings".
    bool load(const QString& path);
    // Written atomically; false when the write failed (the old file stays).
    bool save(const QString& path) const;

    Element& root() { return m_root; }
    const Element* section(int mode) const;
    // Replaces the mode's section by this one, placing it as the root's last child.
    void putSection(const Element& section);

private:
    Element m_root{ QStringLiteral("Settings"), {}, {}, {} };
};
