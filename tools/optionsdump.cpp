// optionsdump SETTINGS [--set PAGE/ITEM=VALUE]... [--restore PAGE] [--undo PAGE] [--apply|--ok|--cancel]...
// Builds the Options dialog offscreen over a settings file, performs the actions in order,
// then prints every page in page order ("page Editor > Caret", then "  ITEM = VALUE" with
// " [changed]" and " [read-only]" marks), the result of the last save ("saved=1",
// "saved=0 page=TITLE", "saved=0 write-failed") and, after a save, the settings file's
// "options" and "startupPage" sections, one line per element in file order. The exit status
// is 1 when the settings could not be written.

#include "ToolPrompts.h"
#include "ToolProjectPrompts.h"

#include "options/DlgOptions.h"
#include "options/DlgOptionsBase.h"
#include "project/AdmFileTypes.h"
#include "project/AdmXml.h"
#include "project/CGlobalSetting.h"

#include <QApplication>

#include <tinyxml.h>

#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: optionsdump SETTINGS [--set PAGE/ITEM=VALUE]... [--restore PAGE] [--undo PAGE] "
                         "[--apply|--ok|--cancel]...\n");
    return 2;
}

// The page whose tree path is the longest prefix of the text, and the rest after its "/".
DlgOptionsBase* splitPath(const DlgOptions& dialog, const QString& text, QString& rest)
{
    for (qsizetype cut = text.size(); cut > 0; cut = text.lastIndexOf(QLatin1Char('/'), cut - 1)) {
        if (DlgOptionsBase* page = dialog.pageAt(text.left(cut))) {
            rest = text.mid(cut + 1);
            return page;
        }
    }
    return nullptr;
}

void printElement(const TiXmlElement* e, int depth)
{
    QString line = QString(depth * 2, QLatin1Char(' ')) + QString::fromUtf8(e->Value());
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
        line += QStringLiteral(" %1=\"%2\"").arg(QString::fromUtf8(a->Name()), QString::fromUtf8(a->Value()));
    std::printf("%s\n", line.toUtf8().constData());
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        printElement(c, depth + 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    ToolPrompts prompts;
    const QString settingsFile = args.first();
    CGlobalSetting::setSettingsFilePath(settingsFile);
    CGlobalSetting* settings = CGlobalSetting::getInstance();
    // A settings file that cannot be read is set aside and told; the tool then shows nothing.
    ToolProjectPrompts settingsPrompts;
    settings->loadSettings(settingsPrompts);
    if (settingsPrompts.told())
        return 1;
    settings->fileTypes().loadSettings(settingsFile);

    DlgOptions dialog;
    bool saved = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool takesValue = a == QLatin1String("--set") || a == QLatin1String("--restore") || a == QLatin1String("--undo");
        if (takesValue && i + 1 >= args.size())
            return usage();
        if (a == QLatin1String("--set")) {
            const QString assignment = args[++i];
            const qsizetype eq = assignment.indexOf(QLatin1Char('='));
            QString item;
            DlgOptionsBase* page = eq < 0 ? nullptr : splitPath(dialog, assignment.left(eq), item);
            if (!page || !page->SetItem(item, assignment.mid(eq + 1))) {
                std::fprintf(stderr, "optionsdump: cannot set %s\n", qPrintable(assignment));
                return 1;
            }
        } else if (a == QLatin1String("--restore") || a == QLatin1String("--undo")) {
            DlgOptionsBase* page = dialog.pageAt(args[++i]);
            if (!page) {
                std::fprintf(stderr, "optionsdump: no page %s\n", qPrintable(args[i]));
                return 1;
            }
            dialog.selectPage(page);
            if (a == QLatin1String("--restore"))
                dialog.OnRestoreDefaults();
            else
                dialog.OnUndoChange();
        } else if (a == QLatin1String("--apply")) {
            dialog.OnApply();
            saved = true;
        } else if (a == QLatin1String("--ok")) {
            dialog.accept();
            saved = true;
        } else if (a == QLatin1String("--cancel")) {
            dialog.reject();
        } else {
            return usage();
        }
    }

    for (DlgOptionsBase* page : dialog.pages()) {
        std::printf("page %s\n", dialog.pathOf(page, QStringLiteral(" > ")).toUtf8().constData());
        for (const QString& line : page->DumpItems())
            std::printf("  %s\n", line.toUtf8().constData());
    }
    if (!saved)
        return 0;
    const bool writeFailed = dialog.lastSave() == DlgOptions::SaveResult::WriteFailed;
    switch (dialog.lastSave()) {
    case DlgOptions::SaveResult::Saved:
        std::printf("saved=1\n");
        break;
    case DlgOptions::SaveResult::PageRefused:
        std::printf("saved=0 page=%s\n", dialog.pathOf(dialog.selectedPage(), QStringLiteral(" > ")).toUtf8().constData());
        break;
    case DlgOptions::SaveResult::WriteFailed:
        std::printf("saved=0 write-failed\n");
        break;
    }
    TiXmlDocument doc;
    if (AdmXml::load(settingsFile, doc))
        if (const TiXmlElement* root = doc.FirstChildElement("settings"))
            for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
                if (qstrcmp(e->Value(), "options") == 0 || qstrcmp(e->Value(), "startupPage") == 0)
                    printElement(e, 0);
    return writeFailed ? 1 : 0;
}
