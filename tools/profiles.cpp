// Runs a profile dialog offscreen on a settings file and prints what the user would see.
//   profiles --settings FILE [--project P.cpj] [--snippets FILE] [--answer BUTTON] [--maker PROGRAM] KIND ACTION...
// KIND: jdk, libraries, tools, servers, run and remote (the profiles of --project), snippets (the
// snippet editor on the per-user $DIR/snippet3.0.1.xml; --snippets FILE is the program's default
// snippet file). ACTIONs, in order: add:K=V;..., edit:ROW:K=V;..., cancel-edit:ROW:K=V;...,
// dup:ROW[:K=V;...], del:ROW[,ROW], default:ROW, detect, turn-off:ROW, exists:PATH (prints whether it exists), shot:PNG (a picture of the list), close. Keys are the editor's field names,
// lists are "|"-separated, K=@FILE reads the value from a file. Every message box is
// printed as one line: box ICON "TEXT" [BUTTONS] (line breaks as \n) and answered with
// --answer (default its first button); a box with one button reports a refusal or a failure
// and makes the tool end with 1; after each action the rows as: row N: COL | COL (" *" on the bold row); after
// close the written section (its name and attributes, then its elements), or "unchanged".
// The settings file's folder is the per-user folder (its "tomcat" is the pre-installed server).
// Snippets: keys lang (chosen first), name (a new one's), code (typed: any line end is Enter),
// abbr; further ACTIONs lang:NAME, apply, restore; rows are name | abbr | code with line ends,
// tabs and backslashes shown escaped; close is OK and prints the snippet file's elements with the
// code as stored; cancel-edit ends with Cancel and the next action works in the dialog reopened.
// --maker names the program that makes a Tomcat instance (a missing file: none, so the
// pre-installed server is listed only when its folder exists).
#include "foundation/RegularFile.h"
#include "options/DlgJDKProfile.h"
#include "project/TomcatInstanceMaker.h"
#include "options/DlgExtToolProfiles.h"
#include "options/DlgJDKProfiles.h"
#include "options/DlgLibraries.h"
#include "options/DlgRemoteDebugProfiles.h"
#include "options/DlgRunProfiles.h"
#include "options/DlgServerMonitor.h"
#include "options/DlgSnippet.h"
#include "options/ProfileDialogContext.h"
#include "options/ProfileFieldEditor.h"

#include "project/AdmCompiler.h"
#include "project/AdmProject.h"
#include "project/AdmSnippet.h"
#include "project/ProjectFileFrame.h"
#include "project/AdmXml.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/VemtoListBox.h"
#include "tools/LineBufferedOutput.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <tinyxml.h>

#include <cstdio>
#include <memory>

namespace {

QString g_folder; // the settings file's folder, printed as $DIR

QString shown(QString text)
{
    if (!g_folder.isEmpty())
        text.replace(g_folder, QStringLiteral("$DIR"));
    return text;
}

void out(const QString& line)
{
    std::fputs(shown(line).toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

QString iconName(int style)
{
    switch (style & PromptService::MB_ICONMASK) {
    case PromptService::MB_ICONERROR: return QStringLiteral("error");
    case PromptService::MB_ICONQUESTION: return QStringLiteral("question");
    case PromptService::MB_ICONWARNING: return QStringLiteral("warning");
    case PromptService::MB_ICONINFORMATION: return QStringLiteral("information");
    default: return QStringLiteral("none");
    }
}

QString plain(QString label)
{
    return label.remove(QLatin1Char('&'));
}

// Answers the dialogs and boxes from the script.
class ScriptPrompts : public PromptService::Backend
{
public:
    ScriptPrompts() { PromptService::setBackend(this); }
    ~ScriptPrompts() override { PromptService::setBackend(nullptr); }

    QString answer;
    QList<QPair<QString, QString>> edits; // for the next editor
    bool cancelEdit = false;
    bool failed = false;

    int ask(QWidget*, const PromptService::Request& r) override
    {
        const QList<PromptService::Button> buttons = r.buttons.isEmpty() ? PromptService::standardButtons(r.style) : r.buttons;
        QStringList labels;
        for (const auto& b : buttons)
            labels << plain(b.text);
        // One line per box, its line breaks shown as "\n".
        QString text = r.text;
        text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        out(QStringLiteral("box %1 \"%2\" [%3]").arg(iconName(r.style), text, labels.join(QLatin1Char('|'))));
        // A box with one button reports what was refused or failed: the tool ends with 1.
        if (buttons.size() <= 1)
            failed = true;
        if (r.text.startsWith(QLatin1String("Cannot write ")))
            out(QStringLiteral("write-failed ") + r.text.section(QLatin1Char('\n'), 0, 0).mid(13).chopped(1));
        for (const auto& b : buttons)
            if (!answer.isEmpty() && plain(b.text) == answer)
                return b.result;
        return buttons.isEmpty() ? PromptService::IDOK : buttons.first().result;
    }
    QStringList chooseFiles(QWidget*, const PromptService::FileRequest&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&, const QString&, bool) override { return {}; }
    int exec(QDialog* dialog) override
    {
        auto* editor = dynamic_cast<ProfileFieldEditor*>(dialog);
        if (!editor) {
            dialog->reject();
            return QDialog::Rejected;
        }
        for (const auto& [key, value] : std::exchange(edits, {}))
            if (!editor->setField(key, value)) {
                out(QStringLiteral("unknown-field ") + key);
                failed = true;
            }
        if (std::exchange(cancelEdit, false)) {
            dialog->reject();
            return QDialog::Rejected;
        }
        dialog->setResult(QDialog::Rejected);
        dialog->accept();
        if (dialog->result() != QDialog::Accepted) {
            dialog->reject();
            return QDialog::Rejected;
        }
        return QDialog::Accepted;
    }
};

QList<QPair<QString, QString>> parseEdits(const QString& text)
{
    QList<QPair<QString, QString>> edits;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        QString key = eq < 0 ? part : part.left(eq);
        QString value = eq < 0 ? QString() : part.mid(eq + 1);
        if (value.startsWith(QLatin1Char('@'))) {
            if (const std::optional<QByteArray> bytes = RegularFile::readWhole(value.mid(1)))
                value = QString::fromUtf8(*bytes);
        }
        edits << qMakePair(key, value);
    }
    return edits;
}

QList<int> parseRows(const QString& text)
{
    QList<int> rows;
    for (const QString& r : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        rows << r.toInt();
    return rows;
}

// An element's name and attributes on one line.
QString elementLine(const TiXmlElement* e)
{
    QString line = QString::fromUtf8(e->Value());
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
        line += QStringLiteral(" %1=\"%2\"").arg(QString::fromUtf8(a->Name()), QString::fromUtf8(a->Value()));
    return line;
}

void printElement(const TiXmlElement* e)
{
    out(elementLine(e));
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        printElement(c);
}

// The section of a written file: a child of the settings' root, or a target section of a
// project file.
// The written file read back; false (and "unchanged" printed) when its bytes are those it had.
bool readWritten(const QString& file, const QByteArray& before, TiXmlDocument& doc)
{
    const QByteArray after = RegularFile::readWhole(file).value_or(QByteArray());
    if (after == before) {
        out(QStringLiteral("unchanged"));
        return false;
    }
    AdmXml::load(file, doc);
    return true;
}

void printSection(const QString& file, const QByteArray& before, const char* name, bool projectFile)
{
    TiXmlDocument doc;
    if (!readWritten(file, before, doc))
        return;
    const TiXmlElement* root = doc.FirstChildElement("settings");
    const TiXmlElement* section = projectFile ? findTargetSection(doc, QString::fromLatin1(name))
                                              : root ? root->FirstChildElement(name) : nullptr;
    QString title = QStringLiteral("section ") + QString::fromLatin1(name);
    for (const TiXmlAttribute* a = section ? section->FirstAttribute() : nullptr; a; a = a->Next())
        title += QStringLiteral(" %1=\"%2\"").arg(QString::fromUtf8(a->Name()), QString::fromUtf8(a->Value()));
    out(title);
    for (const TiXmlElement* e = section ? section->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        printElement(e);
}

// What the row shows, plus the compiler command for JDK profiles.
QStringList rowReport(ProfileListDialog& dialog, const QString& kind, int row)
{
    QStringList cols = dialog.rowTexts(row);
    if (kind == QLatin1String("jdk")) {
        for (const auto& p : CGlobalSetting::getInstance()->jdkProfiles().profiles())
            if (p->getName() == cols.value(0) && p->getHomePath() == cols.value(1)) {
                QStringList items;
                for (const auto& e : p->entries())
                    items << e->getPath();
                cols << (p->isCustomEdit ? p->getCustomCommand() : AdmCompiler::defaultCommand(p->getHomePath(), items));
                break;
            }
    }
    return cols;
}

void printExists(const QString& path)
{
    out(QStringLiteral("exists %1 %2").arg(path, QFileInfo::exists(path) ? QStringLiteral("yes") : QStringLiteral("no")));
}

// A snippet's code on one line: backslash, CR, LF and tab escaped.
QString escapedCode(QString code)
{
    return code.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
}

void printSnippetRows(DlgSnippet& dialog)
{
    dialog.takeBackShown();
    out(QStringLiteral("language ") + dialog.languages()->currentText());
    for (int r = 0; r < dialog.snippetList()->count(); ++r)
        if (const AdmSnippet* s = dialog.snippetAt(r))
            out(QStringLiteral("row %1: %2 | %3 | %4").arg(r).arg(s->getName(), s->getAbbreviation(), escapedCode(s->getCode())));
}

// The snippet file's lists and snippets, each snippet's code as the file holds it.
void printSnippetFile(const QString& file, const QByteArray& before)
{
    TiXmlDocument doc;
    if (!readWritten(file, before, doc))
        return;
    const TiXmlElement* root = doc.FirstChildElement("settings");
    out(QStringLiteral("section settings"));
    for (const TiXmlElement* list = root ? root->FirstChildElement() : nullptr; list; list = list->NextSiblingElement()) {
        out(elementLine(list));
        for (const TiXmlElement* s = list->FirstChildElement(); s; s = s->NextSiblingElement()) {
            QString code;
            for (const TiXmlNode* t = s->FirstChild(); t && t->ToText(); t = t->NextSibling())
                code += QString::fromUtf8(t->Value());
            out(elementLine(s) + QStringLiteral(" code=\"") + code + QLatin1Char('"'));
        }
    }
}

void chooseLanguage(DlgSnippet& dialog, const QString& name, ScriptPrompts& prompts)
{
    const int at = dialog.languages()->findText(name);
    if (at < 0) {
        out(QStringLiteral("unknown-language ") + name);
        prompts.failed = true;
        return;
    }
    dialog.languages()->setCurrentIndex(at);
}

// The fields typed in the dialog as a user types them; lang first.
void typeSnippetFields(DlgSnippet& dialog, const QList<QPair<QString, QString>>& edits, bool isNew, ScriptPrompts& prompts)
{
    for (const auto& [key, value] : edits)
        if (key == QLatin1String("lang"))
            chooseLanguage(dialog, value, prompts);
    if (isNew)
        dialog.OnAddSnippet();
    for (const auto& [key, value] : edits) {
        if (key == QLatin1String("lang"))
            continue;
        if (key == QLatin1String("name") && isNew) {
            // The new snippet's name, typed into the list's in-place editor and committed.
            QLineEdit* editor = dialog.snippetList()->viewport()->findChild<QLineEdit*>();
            if (editor) {
                editor->setText(value);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(editor, &enter);
                QApplication::processEvents(); // the list commits the name after the key
            } else if (QListWidgetItem* item = dialog.snippetList()->currentItem()) {
                item->setText(value);
            }
        } else if (key == QLatin1String("code")) {
            QString typed = value;
            typed.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            dialog.codeEdit()->setPlainText(typed);
        } else if (key == QLatin1String("abbr")) {
            dialog.abbreviationEdit()->clear();
            dialog.abbreviationEdit()->insert(value);
        } else {
            out(QStringLiteral("unknown-field ") + key);
            prompts.failed = true;
        }
    }
}

int runSnippets(const QStringList& actions, ScriptPrompts& prompts)
{
    const QString file = CGlobalSetting::snippetFilePath();
    const QByteArray before = RegularFile::readWhole(file).value_or(QByteArray());
    auto dialog = std::make_unique<DlgSnippet>();
    printSnippetRows(*dialog);
    for (const QString& action : actions) {
        out(QStringLiteral("> ") + action);
        const int colon = action.indexOf(QLatin1Char(':'));
        const QString verb = colon < 0 ? action : action.left(colon);
        const QString rest = colon < 0 ? QString() : action.mid(colon + 1);
        const int c = rest.indexOf(QLatin1Char(':'));
        const int row = (c < 0 ? rest : rest.left(c)).toInt();
        if (verb == QLatin1String("add")) {
            typeSnippetFields(*dialog, parseEdits(rest), true, prompts);
        } else if (verb == QLatin1String("edit") || verb == QLatin1String("cancel-edit")) {
            const auto edits = parseEdits(c < 0 ? QString() : rest.mid(c + 1));
            for (const auto& [key, value] : edits)
                if (key == QLatin1String("lang"))
                    chooseLanguage(*dialog, value, prompts);
            dialog->snippetList()->setCurrentRow(row);
            QList<QPair<QString, QString>> fields;
            for (const auto& e : edits)
                if (e.first != QLatin1String("lang"))
                    fields << e;
            typeSnippetFields(*dialog, fields, false, prompts);
            if (verb == QLatin1String("cancel-edit")) {
                dialog->reject();
                dialog = std::make_unique<DlgSnippet>();
            }
        } else if (verb == QLatin1String("del")) {
            dialog->snippetList()->setCurrentRow(row);
            dialog->OnRemoveSnippet();
        } else if (verb == QLatin1String("lang")) {
            chooseLanguage(*dialog, rest, prompts);
        } else if (verb == QLatin1String("apply")) {
            dialog->OnApply();
        } else if (verb == QLatin1String("restore")) {
            dialog->OnRestoreDefault();
        } else if (verb == QLatin1String("exists")) {
            printExists(rest);
            continue;
        } else if (verb == QLatin1String("close")) {
            dialog->show();
            dialog->accept();
            if (dialog->result() == QDialog::Accepted) {
                printSnippetFile(file, before);
                return prompts.failed ? 1 : 0;
            }
            out(QStringLiteral("still-open"));
        } else {
            out(QStringLiteral("unsupported ") + verb);
            prompts.failed = true;
        }
        printSnippetRows(*dialog);
    }
    return prompts.failed ? 1 : 0;
}

int usage()
{
    std::fputs("usage: profiles --settings FILE [--project P.cpj] [--snippets FILE] [--answer BUTTON] KIND ACTION...\n", stderr);
    return 2;
}

// The settings' messages (a settings or snippet file that cannot be read) as boxes.
class BoxPrompts : public ProjectPrompts
{
public:
    void showMessage(const QString& text, Icon icon) override
    {
        const int style = icon == ErrorIcon ? PromptService::MB_ICONERROR
                        : icon == WarningIcon ? PromptService::MB_ICONWARNING
                        : icon == InformationIcon ? PromptService::MB_ICONINFORMATION
                                                  : 0;
        PromptService::messageBox(text, PromptService::MB_OK | style);
    }
};

} // namespace

int main(int argc, char** argv)
{
    lineBufferedOutput();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString settingsFile, projectFile, answer, kind, defaultSnippets;
    QStringList actions;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--settings") && i + 1 < args.size())
            settingsFile = args[++i];
        else if (a == QLatin1String("--answer") && i + 1 < args.size())
            answer = args[++i];
        else if (a == QLatin1String("--project") && i + 1 < args.size())
            projectFile = QFileInfo(args[++i]).absoluteFilePath();
        else if (a == QLatin1String("--maker") && i + 1 < args.size())
            TomcatInstanceMaker::setProgram(args[++i]);
        else if (a == QLatin1String("--snippets") && i + 1 < args.size())
            defaultSnippets = QFileInfo(args[++i]).absoluteFilePath();
        else if (kind.isEmpty())
            kind = a;
        else
            actions << a;
    }
    if (settingsFile.isEmpty() || kind.isEmpty())
        return usage();
    settingsFile = QFileInfo(settingsFile).absoluteFilePath();
    g_folder = QFileInfo(settingsFile).absolutePath();
    CGlobalSetting::setSettingsFilePath(settingsFile);
    // The program's default snippet file stands in a folder of its own, under its own name.
    QTemporaryDir programFolder;
    if (!defaultSnippets.isEmpty()
        && !(QDir().mkpath(QFileInfo(programFolder.path() + QStringLiteral("/config/")).absolutePath())
             && QFile::copy(defaultSnippets, programFolder.path() + QStringLiteral("/config/") + QLatin1String(CGlobalSetting::DefaultSnippetFileName)))) {
        std::fprintf(stderr, "profiles: cannot read %s\n", qPrintable(defaultSnippets));
        return 1;
    }
    CGlobalSetting::setSnippetFolders(g_folder, defaultSnippets.isEmpty() ? QString() : programFolder.path());
    ScriptPrompts prompts;
    prompts.answer = answer;
    BoxPrompts settingsPrompts;
    CGlobalSetting* settings = CGlobalSetting::getInstance();
    settings->loadSettings(settingsPrompts);
    settings->loadCompilers();
    settings->loadServers();
    std::unique_ptr<AdmProject> project;
    if (!projectFile.isEmpty()) {
        project = openProjectFile(projectFile);
        if (!project) {
            std::fprintf(stderr, "profiles: cannot read the project %s\n", qPrintable(projectFile));
            return 1;
        }
    }
    // The dialogs see the tool's project as an open project: what it uses is not deleted
    // under it, and what is deleted is let go by it.
    ProfileDialogContext context;
    context.projectsOutsideWorkspace = [&project] { return project ? QList<AdmProject*>{project.get()} : QList<AdmProject*>(); };

    if (kind == QLatin1String("snippets")) {
        settings->loadSnippets(false, settingsPrompts);
        const int result = runSnippets(actions, prompts);
        std::fflush(stdout);
        return result;
    }
    std::unique_ptr<ProfileListDialog> dialog;
    const char* section = nullptr;
    if (kind == QLatin1String("jdk")) {
        dialog = std::make_unique<DlgJDKProfiles>(context);
        section = "compilers";
    } else if (kind == QLatin1String("libraries")) {
        dialog = std::make_unique<DlgLibraries>(context);
        section = "libraries";
    } else if (kind == QLatin1String("tools")) {
        dialog = std::make_unique<DlgExtToolProfiles>();
        section = "extToolProfiles";
    } else if (kind == QLatin1String("servers")) {
        dialog = std::make_unique<DlgServerMonitor>(context);
        section = "servers";
    } else if (kind == QLatin1String("run") && project) {
        dialog = std::make_unique<DlgRunProfiles>(project.get());
        section = "runprofiles";
    } else if (kind == QLatin1String("remote") && project) {
        dialog = std::make_unique<DlgRemoteDebugProfiles>(project.get());
        section = "remotedebugprofiles";
    } else {
        return usage();
    }
    // What close prints: the project file for a project's profiles, else the settings file.
    const QString written = project ? projectFile : settingsFile;
    const QByteArray before = RegularFile::readWhole(written).value_or(QByteArray());
    auto printRows = [&] {
        for (int r = 0; r < dialog->rowCount(); ++r)
            out(QStringLiteral("row %1: %2%3").arg(r).arg(rowReport(*dialog, kind, r).join(QStringLiteral(" | ")),
                                                      dialog->rowIsBold(r) ? QStringLiteral(" *") : QString()));
    };
    printRows();
    for (const QString& action : actions) {
        out(QStringLiteral("> ") + action);
        const int colon = action.indexOf(QLatin1Char(':'));
        const QString verb = colon < 0 ? action : action.left(colon);
        const QString rest = colon < 0 ? QString() : action.mid(colon + 1);
        auto rowAndEdits = [&](QString& editsText) {
            const int c = rest.indexOf(QLatin1Char(':'));
            editsText = c < 0 ? QString() : rest.mid(c + 1);
            return (c < 0 ? rest : rest.left(c)).toInt();
        };
        bool ok = true;
        if (verb == QLatin1String("add")) {
            prompts.edits = parseEdits(rest);
            ok = dialog->runCommand(ProfileListDialog::Add);
        } else if (verb == QLatin1String("edit") || verb == QLatin1String("cancel-edit")) {
            QString editsText;
            dialog->selectRows({rowAndEdits(editsText)});
            prompts.edits = parseEdits(editsText);
            prompts.cancelEdit = verb == QLatin1String("cancel-edit");
            ok = dialog->runCommand(ProfileListDialog::Edit);
        } else if (verb == QLatin1String("dup")) {
            // dup:ROW[:K=V;...]: a copy edited before it joins the list (server profiles).
            QString editsText;
            dialog->selectRows({rowAndEdits(editsText)});
            prompts.edits = parseEdits(editsText);
            ok = dialog->runCommand(ProfileListDialog::Duplicate);
        } else if (verb == QLatin1String("del")) {
            dialog->selectRows(parseRows(rest));
            ok = dialog->runCommand(ProfileListDialog::Delete);
        } else if (verb == QLatin1String("default")) {
            dialog->selectRows(parseRows(rest));
            ok = dialog->runCommand(ProfileListDialog::SetDefault);
        } else if (verb == QLatin1String("detect")) {
            ok = dialog->runCommand(ProfileListDialog::AutoDetect);
        } else if (verb == QLatin1String("turn-off")) {
            dialog->selectRows(parseRows(rest));
            ok = dialog->runCommand(ProfileListDialog::TurnOff);
        } else if (verb == QLatin1String("shot")) {
            dialog->show();
            dialog->resize(dialog->sizeHint().expandedTo(dialog->size()));
            QApplication::processEvents();
            dialog->grab().save(rest);
            continue;
        } else if (verb == QLatin1String("exists")) {
            printExists(rest);
            continue;
        } else if (verb == QLatin1String("close")) {
            dialog->runCommand(ProfileListDialog::Close);
            printSection(written, before, section, project != nullptr);
            std::fflush(stdout);
            return prompts.failed ? 1 : 0;
        } else {
            ok = false;
        }
        if (!ok) {
            out(QStringLiteral("unsupported ") + verb);
            prompts.failed = true;
        }
        printRows();
    }
    std::fflush(stdout);
    return prompts.failed ? 1 : 0;
}
