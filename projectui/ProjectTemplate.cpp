/*
 * Finds project templates on disk and copies one into a new project. A template is a subfolder
 * with an info.cpt, an XML file whose root is "ptemplate"; list collects the descriptions, and the
 * infoPath of a chosen one goes to instantiate, which reads the file again. Sources, classes and
 * web pages are then copied to their target folders with macros replaced. Problems are not
 * reported: an unreadable or unsuitable entry is skipped, and the returned list names just the
 * targets that already existed.
 */
#include "projectui/ProjectTemplate.h"
#include "foundation/RegularFile.h"

#include "foundation/TextFiles.h"
#include "foundation/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <tinyxml.h>

namespace {

bool loadInfo(const QString& path, TiXmlDocument& document)
{
    const std::optional<QByteArray> bytes = RegularFile::readWhole(path);
    if (!bytes)
        return false;
    return ParseXmlText(document, *bytes, TIXML_ENCODING_UTF8);
}

// Accepts a null element, so the result of FirstChildElement can be passed in untested. A missing
// attribute gives a null string, which also makes a missing icon number 0.
QString attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

// Writes the template's text with its macros replaced to the target. Something already there
// (a file, a folder, a link, even one that leads nowhere) is the user's: it stays as it is and
// its path goes to kept.
void copyWithMacros(const QString& from, const QString& to, const QList<QPair<QString, QString>>& macros, QStringList& kept)
{
    const QFileInfo target(to);
    // exists() follows links and is false for one whose target is gone, so the link itself has to
    // be tested too.
    if (target.exists() || target.isSymLink()) {
        kept << to;
        return;
    }
    QString text;
    // A template file that can't be read leaves no target behind and isn't added to kept.
    if (ReadTextFile(from, text, 65001) < 0)
        return;
    // The macros run one after another over the whole text, so a value put in by an earlier one is
    // searched again for the later ones.
    for (const auto& macro : macros)
        text.replace(macro.first, macro.second);
    WriteTextFile(to, text, 65001);
}

} // namespace

// The C locale keeps the text the same whatever the user's language is. AP switches hh to the
// 12-hour clock: 14:07 becomes "02:07 PM".
QString ProjectTemplate::dateText(const QDateTime& time)
{
    return QLocale::c().toString(time, QStringLiteral("dd-MM-yyyy hh:mm AP"));
}

// Maps a template's name, in any letter case, to the project type number, -1 for an unknown name.
// Two names share type 0, and 2 is the type instantiate requires before it copies web pages.
int ProjectTemplate::projectTypeOf(const QString& name)
{
    if (name.compare(QLatin1String("Empty Project"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("Java Application"), Qt::CaseInsensitive) == 0)
        return 0;
    if (name.compare(QLatin1String("Applet Application"), Qt::CaseInsensitive) == 0)
        return 1;
    if (name.compare(QLatin1String("Web Application"), Qt::CaseInsensitive) == 0)
        return 2;
    return -1;
}

QList<ProjectTemplate::Info> ProjectTemplate::list(const QString& templatesFolder)
{
    QList<Info> result;
    const QDir folder(templatesFolder);
    for (const QString& entry : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString infoPath = folder.filePath(entry) + QStringLiteral("/info.cpt");
        TiXmlDocument document;
        if (!loadInfo(infoPath, document))
            continue;
        const TiXmlElement* root = document.RootElement();
        // The root name is compared exactly, letter case included.
        if (!root || std::string(root->Value()) != "ptemplate")
            continue;
        const TiXmlElement* general = root->FirstChildElement("general");
        if (!general)
            continue;
        Info info;
        info.name = attribute(general, "name");
        info.description = attribute(general, "description");
        info.icon = attribute(general, "icon").toInt();
        info.infoPath = infoPath;
        // Prepending reverses the name order of the folder listing: folders a, b, c come out as c,
        // b, a.
        result.prepend(info);
    }
    return result;
}

QStringList ProjectTemplate::instantiate(const QString& infoPath, const Target& target)
{
    QStringList kept;
    TiXmlDocument document;
    if (!loadInfo(infoPath, document))
        return kept;
    const TiXmlElement* root = document.RootElement();
    if (!root || std::string(root->Value()) != "ptemplate")
        return kept;
    // File attributes in the description are relative to the folder that holds it.
    const QString folder = QFileInfo(infoPath).absolutePath() + QLatin1Char('/');
    const QString description = attribute(root->FirstChildElement("general"), "description");
    if (const TiXmlElement* sources = root->FirstChildElement("sources"); sources && !target.firstSourceFolder.isEmpty()) {
        QDir().mkpath(target.firstSourceFolder);
        for (const TiXmlElement* source = sources->FirstChildElement("source"); source; source = source->NextSiblingElement("source")) {
            const QString file = attribute(source, "file");
            if (file.isEmpty() || !QFileInfo(folder + file).isFile())
                continue;
            // Only the file name survives, so sources from subfolders all land directly in the
            // first source folder. ProjectName turns into Main here, not into the project's name:
            // "src/ProjectNameApp.java" is copied as "MainApp.java".
            const QString copy = QFileInfo(file).fileName().replace(QStringLiteral("ProjectName"), QStringLiteral("Main"));
            copyWithMacros(folder + file, target.firstSourceFolder + QLatin1Char('/') + copy,
                           {{QStringLiteral("[$PROJECTNAME]"), target.projectName},
                            {QStringLiteral("[$PROJECTDATE]"), dateText(target.created)}},
                           kept);
        }
    }
    if (const TiXmlElement* classes = root->FirstChildElement("classes")) {
        for (const TiXmlElement* cls = classes->FirstChildElement("class"); cls; cls = cls->NextSiblingElement("class")) {
            const QString file = attribute(cls, "file");
            if (file.isEmpty() || !QFileInfo(folder + file).isFile() || target.outputRoot.isEmpty())
                continue;
            // Made only once there is a file to copy, so a template without usable classes creates
            // no output folder.
            QDir().mkpath(target.outputRoot);
            // Unlike the sources, these files take the project's name: for a project Shop,
            // "ProjectName.html" becomes "Shop.html".
            const QString copy = QFileInfo(file).fileName().replace(QStringLiteral("ProjectName"), target.projectName);
            copyWithMacros(folder + file, target.outputRoot + QLatin1Char('/') + copy,
                           {{QStringLiteral("[$PROJECTNAME]"), target.projectName}, {QStringLiteral("[$CODEBASE]"), QStringLiteral("./classes")}},
                           kept);
        }
    }
    const TiXmlElement* pages = root->FirstChildElement("webpages");
    if (!pages || target.projectType != 2 || target.webFolder.isEmpty())
        return kept;
    for (const TiXmlElement* page = pages->FirstChildElement("webpage"); page; page = page->NextSiblingElement("webpage")) {
        const QString file = attribute(page, "file");
        // A file in a subfolder arrives only when an earlier entry made that folder.
        if (!file.isEmpty() && QFileInfo(folder + file).isFile() && !file.contains(QStringLiteral("..")))
            copyWithMacros(folder + file, target.webFolder + QLatin1Char('/') + file,
                           {{QStringLiteral("[$PROJECTNAME]"), target.projectName}, {QStringLiteral("[$PROJECTDESCRIPTION]"), description}},
                           kept);
        // An entry may name a file, a folder or both. The folder is made after the file is copied,
        // so it serves the entries that follow.
        const QString sub = attribute(page, "folder");
        if (!sub.isEmpty() && !sub.contains(QStringLiteral("..")))
            QDir().mkpath(target.webFolder + QLatin1Char('/') + sub);
    }
    return kept;
}
