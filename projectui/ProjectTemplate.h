#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The project templates under "pTemplates" of the program folder: each folder with an
// "info.cpt" that names the template and lists the files a new project starts with.
class ProjectTemplate
{
public:
    struct Info
    {
        QString name;
        QString description;
        QString infoPath; // full path of "info.cpt"
        int icon = 0;
    };

    // What a new project of the template gets, with its folders.
    struct Target
    {
        QString projectName;
        QString firstSourceFolder; // empty: the project has none, and gets no template files
        QString outputRoot;
        QString webFolder;
        int projectType = 0;
        QDateTime created = QDateTime::currentDateTime();
    };

    // The valid templates in list order: a later folder comes before an earlier one.
    static QList<Info> list(const QString& templatesFolder);
    // The project kind of a template name (0 application, 1 applet, 2 web), -1 for a name
    // that is none of the four.
    static int projectTypeOf(const QString& templateName);
    // Copies the template's files into the project's folders with their macros replaced. A
    // file already at a copy's place (the user's own, in a folder the project is made over)
    // keeps every byte: the template's file is not copied there. The paths of the files kept
    // so, in the order of the template.
    static QStringList instantiate(const QString& infoPath, const Target& target);
    // What the wizard tells when files were kept; the paths follow, one a line.
    static inline const QString KeptFilesText =
        QStringLiteral("These files were in the project's folders already and were kept as they are; the template's files of the same names were not copied:\n\n");
    // "dd-MM-yyyy hh:mm AM", the date text of the templates.
    static QString dateText(const QDateTime& time);
};
