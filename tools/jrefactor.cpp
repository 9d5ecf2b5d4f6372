// Runs a refactoring on a one-project workspace in the real Java editor (offscreen), prints
// its preview, and applies or undoes it:
//   jrefactor [--jdk HOME] [--cp PATHS] [--tab N] [--apply [--force]] [--uncheck N]...
//             [--backup-root DIR] COMMAND FILE...
// COMMAND: --rename F:L:C NEWNAME (the symbol at line L, column C of file F, both from 1, a
// tab jumping to the next multiple of --tab, default 4);
//   --signature F:L:C [--access public|protected|private|default] [--return TYPE] [--name NAME]
//   [--params ROWS] (the method at F:L:C; ROWS lists the new parameters top to bottom separated
//   by ";": an old one by its name, an added one as +TYPE NAME=DEFAULT; an old name left out is
//   removed; options left out stay as they are);
//   --extract-method F:L1:C1-L2:C2 [--name NAME] [--access default|private|protected|public]
//   (the selection from L1:C1 to before L2:C2; prints "signature TEXT" first);
//   --match-expression F:L1:C1-L2:C2 (prints "expression L:C-L:C TYPE" or "none");
//   --extract-interface F:L:C NAME [--members LIST] [--abstract];
//   --extract-superclass F:L:C NAME [--members LIST] [--abstract LIST] [--interfaces LIST]
//   (LIST: comma-separated member names as in the code, name(Type,...) for one overload, or
//   interfaces as written in the class header; without --members the dialog's opening ticks);
//   --list-members F:L:C --for interface|superclass (the dialog's rows: "row N TICK BOX TEXT",
//   TICK x or -, BOX - none, o usable, d disabled; then rows=N);
//   --push-down F:L:C (the member at F:L:C copied into the subclasses of its package; written
//   only with --apply, without an undo record);
// or --undo (the newest record under
// the backup root; no FILE needed). The FILEs are the project's sources; the project's source
// folder is the package root of F. Output, one item per line, paths as given:
//   refactoring KIND NAME; error TEXT per possible error; message TEXT (exit 1) when the
//   refactoring or its dialog refuses; question TEXT for a question (line breaks as " | ");
//   item TEXT per root of the preview's change list and "  N L:C HTML" per change under it
//   (N counts every change from 1, for --uncheck); changes=N files=N created=N renamed=N ms=N;
//   with --apply: the question about possible errors (without --force nothing is written,
//   exit 1), else backup P -> B, wrote P, created P, renamed P -> Q, failed P: REASON, then
//   applied record=DIR files=N created=N renamed=N failed=N; all or nothing: when a change
//   fails, what was done is put back (restored P, deleted P, renamed Q -> P) and the last line
//   is "not applied: ..." (exit 1); the undo record is written before the first change and
//   completed after the last: when it cannot be, "failed DIR: the undo record cannot be
//   written: REASON" and nothing stays applied;
//   with --undo: restored P, deleted P, failed P: REASON, then undone record=DIR, or
//   message TEXT (exit 1); all or nothing: when a file cannot be restored, what was restored
//   is given back the refactoring's bytes (put back P) and the last line is "not undone: ..."
//   (exit 1). A backup root inside the source folder is refused (exit 2).

#include "foundation/RegularFile.h"
#include "tools/JavaEditorRig.h"
#include "tools/ModelToolExit.h"
#include "tools/ToolPrompts.h"

#include "analysis/SourceFileSet.h"
#include "foundation/NameChecks.h"
#include "foundation/PathUtils.h"

#include "analysis/IncTokenStreamImpl.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/CGlobalSetting.h"
#include "project/ProjectPackageManager.h"
#include "refactor/ApplyReport.h"
#include "refactor/PreviewTree.h"
#include "refactor/RefactorEditorContext.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorStrategyDialogs.h"
#include "refactor/RefactorUndoList.h"
#include "refactor/AstQueries.h"
#include "refactor/ExtractInterface.h"
#include "refactor/ExtractMethod.h"
#include "refactor/ExtractSuperclass.h"
#include "refactor/ParameterModifier.h"
#include "refactor/Renamer.h"
#include "refactor/FieldsMethodsCopier.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"
#include "refactor/ui/VemtoEditText.h"
#include "refactor/TextChange.h"
#include "refactor/ui/EditorOpenDocuments.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <map>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: jrefactor [--jdk HOME] [--cp PATHS] [--tab N] [--apply [--force]] [--uncheck N]... "
                         "[--backup-root DIR] (--rename F:L:C NEWNAME | --signature F:L:C [--access A] [--return T] [--name N] "
                         "[--params ROWS] | --extract-method F:L1:C1-L2:C2 [--name N] [--access A] | --match-expression F:L1:C1-L2:C2 "
                         "| --extract-interface F:L:C NAME [--members LIST] [--abstract] "
                         "| --extract-superclass F:L:C NAME [--members LIST] [--abstract LIST] [--interfaces LIST] "
                         "| --list-members F:L:C --for interface|superclass | --push-down F:L:C | --undo) FILE...\n");
    return 2;
}

void out(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
}

// Paths as the user gave them: a given file by its spelling, another file of a given file's
// folder by that folder's spelling.
class DisplayPaths
{
public:
    void add(const QString& given)
    {
        const QFileInfo info(given);
        files[info.absoluteFilePath()] = given;
        folders[info.absolutePath()] = QFileInfo(given).path();
    }
    QString operator()(const QString& path) const
    {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (auto it = files.find(absolute); it != files.end())
            return it->second;
        const QFileInfo info(absolute);
        if (auto it = folders.find(info.absolutePath()); it != folders.end())
            return it->second == QLatin1String(".") ? info.fileName() : it->second + QLatin1Char('/') + info.fileName();
        return path;
    }
    // Every path of a text that the display knows, as given.
    QString text(QString text) const
    {
        for (const auto& [absolute, given] : files)
            text.replace(absolute, given);
        // A new file of a given file's folder.
        for (const auto& [absolute, given] : folders)
            text.replace(absolute + QLatin1Char('/'), given == QLatin1String(".") ? QString() : given + QLatin1Char('/'));
        return text;
    }

private:
    std::map<QString, QString> files;
    std::map<QString, QString> folders;
};

QString oneLine(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String(" | ")).replace(QLatin1Char('\n'), QLatin1String(" | "));
}

class RefactorToolPrompts : public RefactorPrompts
{
public:
    explicit RefactorToolPrompts(bool forced) : force(forced) {}
    void message(const QString& text) override
    {
        out(QStringLiteral("message ") + oneLine(text));
        refused = true;
    }
    // The constructor question: the place given is the one to rename.
    bool askYesNo(const QString& text, const QString&, const QString&) override
    {
        out(QStringLiteral("question ") + oneLine(text));
        return true;
    }
    bool askOkCancel(const QString& text) override
    {
        if (force)
            return true;
        out(QStringLiteral("question ") + oneLine(text));
        return false;
    }
    bool refused = false;

private:
    bool force;
};

class ToolEditor : public RefactorEditorContext
{
public:
    bool checkDocumentInProject() override { return true; }
    PackageManager* activeScope() override { return scope; }
    LSymbolRef symbolAtCaret() override { return symbol; }
    bool waitForBackgroundParsing() override { return true; }
    int tabWidth() override { return tab; }
    EditText* activeText() override { return text; }
    SourceFileInfo* activeSourceFile() override { return file; }

    EditText* text = nullptr;
    SourceFileInfo* file = nullptr;
    PackageManager* scope = nullptr;
    LSymbolRef symbol;
    int tab = 4;
};

// What the options ask of the signature and extract-method dialogs.
struct DialogAnswers
{
    QString access;     // empty: as it is
    QString returnType; // null: as it is
    QString name;       // null: as it is
    QString params;     // null: as they are
    bool hasParams = false;
    // The extract dialogs.
    QString members;    // null: the opening ticks
    QString abstracts;  // superclass: the methods made abstract
    QString interfaces; // superclass: the ticked interface rows
    bool allAbstract = false;
    QString listFor;    // interface or superclass: print the rows only
};

// A comma-separated list, commas inside () and <> kept.
QStringList splitList(const QString& text)
{
    QStringList parts;
    int depth = 0;
    QString part;
    for (const QChar c : text) {
        if (c == QLatin1Char('(') || c == QLatin1Char('<'))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char('>'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            parts << part.trimmed();
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.trimmed().isEmpty())
        parts << part.trimmed();
    return parts;
}

// A member's names for the lists: "name" and "name(Type,...)" with the types as written.
bool memberNamed(const LSymbol& member, const QString& wanted)
{
    const QString name = member.name.toCString();
    if (wanted == name)
        return true;
    const auto* method = dynamic_cast<const MethodInfo*>(&member);
    if (!method)
        return false;
    QStringList types;
    for (int i = 0; i < method->getParameterCount(); ++i) {
        QString type = method->getParameter(i)->getTypeText(false).toCString();
        types << type.remove(QLatin1Char(' '));
    }
    return QString(wanted).remove(QLatin1Char(' ')) == name + QLatin1Char('(') + types.join(QLatin1Char(',')) + QLatin1Char(')');
}

void printRows(const std::vector<MemberRow>& rows)
{
    int n = 0;
    for (const MemberRow& row : rows)
        out(QStringLiteral("row %1 %2 %3 %4")
                .arg(++n)
                .arg(row.ticked ? QLatin1Char('x') : QLatin1Char('-'))
                .arg(row.box == MemberRow::Usable ? QLatin1Char('o') : row.box == MemberRow::Disabled ? QLatin1Char('d') : QLatin1Char('-'))
                .arg(row.text));
    out(QStringLiteral("rows=%1").arg(rows.size()));
}

class ToolDialogs : public RefactorStrategyDialogs
{
public:
    ToolDialogs(RefactorToolPrompts& prompts, QString name, int tabWidth, DialogAnswers answers = {}, EditText* text = nullptr)
        : prompts(prompts), newName(std::move(name)), tab(tabWidth), answers(std::move(answers)), text(text)
    {
    }
    // The rows ticked: the named ones (a name no row has is refused), else the opening ticks.
    bool tickedRows(std::vector<MemberRow>& rows, const QString& names)
    {
        if (names.isNull())
            return true;
        for (MemberRow& row : rows)
            row.ticked = false;
        for (const QString& wanted : splitList(names)) {
            auto it = std::find_if(rows.begin(), rows.end(), [&wanted](const MemberRow& r) { return r.member && memberNamed(*r.member, wanted); });
            if (it == rows.end()) {
                prompts.message(QStringLiteral("No member %1.").arg(wanted));
                return false;
            }
            it->ticked = true;
        }
        return true;
    }
    void runExtractInterfaceDialog(ExtractInterface& extractor) override
    {
        std::vector<MemberRow> rows = extractor.dialogRows();
        if (!answers.listFor.isEmpty()) {
            printRows(rows);
            return;
        }
        if (newName.trimmed().isEmpty()) {
            prompts.message(QStringLiteral("Please enter interface name."));
            return;
        }
        if (!IsValidJavaIdentifier(newName.trimmed().toUtf8())) {
            prompts.message(QStringLiteral("Invalid interface name."));
            return;
        }
        if (!tickedRows(rows, answers.members))
            return;
        std::vector<LSymbolRef> ticked;
        for (const MemberRow& row : rows)
            if (row.ticked)
                ticked.push_back(row.member);
        extractor.setName(newName.trimmed());
        extractor.setAbstractForInterface(answers.allAbstract);
        operation = extractor.createOperation(ticked, *text, tab);
    }
    void runExtractSuperclassDialog(ExtractSuperclass& extractor) override
    {
        std::vector<MemberRow> rows = extractor.dialogRows(*text);
        if (!answers.listFor.isEmpty()) {
            printRows(rows);
            return;
        }
        if (!newName.trimmed().isEmpty() && !IsValidJavaIdentifier(newName.trimmed().toUtf8())) {
            prompts.message(QStringLiteral("Invalid superclass name."));
            return;
        }
        if (newName.trimmed().isEmpty()) {
            prompts.message(QStringLiteral("Please enter superclass name."));
            return;
        }
        if (!tickedRows(rows, answers.members))
            return;
        const QStringList moved = splitList(answers.interfaces);
        for (const QString& type : moved)
            if (std::none_of(rows.begin(), rows.end(), [&type](const MemberRow& r) { return !r.member && r.text == type; })) {
                prompts.message(QStringLiteral("No interface %1.").arg(type));
                return;
            }
        for (const MemberRow& row : rows) {
            if (!row.member) {
                if (moved.contains(row.text))
                    extractor.addMovedInterface(row.text);
                else
                    extractor.addKeptInterface(row.text);
            } else if (row.ticked) {
                extractor.addMember(row.member);
            }
        }
        for (const QString& wanted : splitList(answers.abstracts)) {
            auto it = std::find_if(rows.begin(), rows.end(), [&wanted](const MemberRow& r) { return r.member && memberNamed(*r.member, wanted); });
            if (it == rows.end() || it->box != MemberRow::Usable) {
                prompts.message(QStringLiteral("No method %1 to make abstract.").arg(wanted));
                return;
            }
            if (!it->ticked)
                extractor.addMember(it->member); // ticking the box ticks the row
            extractor.setAbstractMethod(dynamic_cast<const MethodInfo*>(it->member.get()), true);
        }
        extractor.setSuperclassName(newName.trimmed());
        operation = extractor.createOperation(*text, tab);
    }
    void runChangeSignatureDialog(ParameterModifier& modifier) override
    {
        SignatureTexts texts = modifier.currentTexts();
        std::vector<SignatureRow> rows = modifier.currentRows();
        if (!answers.access.isEmpty())
            texts.newAccess = answers.access == QLatin1String("default") ? QString() : answers.access + QLatin1Char(' ');
        if (!answers.returnType.isNull())
            texts.newReturnType = answers.returnType;
        if (!answers.name.isNull())
            texts.newName = answers.name;
        if (answers.hasParams) {
            const std::vector<SignatureRow> old = rows;
            rows.clear();
            for (const QString& part : answers.params.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QString item = part.trimmed();
                SignatureRow row;
                if (item.startsWith(QLatin1Char('+'))) {
                    const int space = item.lastIndexOf(QLatin1Char(' '), item.indexOf(QLatin1Char('=')) < 0 ? -1 : item.indexOf(QLatin1Char('=')));
                    const int equals = item.indexOf(QLatin1Char('='));
                    row.type = item.mid(1, space - 1).trimmed();
                    row.name = item.mid(space + 1, equals < 0 ? -1 : equals - space - 1).trimmed();
                    row.value = equals < 0 ? QString() : item.mid(equals + 1).trimmed();
                    const QString refused = ParameterModifier::checkParameter(row.type, row.name, row.value);
                    if (!refused.isEmpty()) {
                        prompts.message(refused);
                        return;
                    }
                } else {
                    const auto it = std::find_if(old.begin(), old.end(), [&item](const SignatureRow& r) { return r.name == item; });
                    if (it == old.end()) {
                        prompts.message(QStringLiteral("No parameter %1.").arg(item));
                        return;
                    }
                    row = *it;
                }
                if (ParameterModifier::nameTaken(rows, row.name)) {
                    prompts.message(QStringLiteral("Duplicated name."));
                    return;
                }
                rows.push_back(row);
            }
        }
        rows = modifier.keepVariableArityLast(rows); // as the dialog's Add places a row
        const QString before = ParameterModifier::previewText(modifier.currentTexts().oldAccess, modifier.currentTexts().oldReturnType,
                                                              modifier.currentTexts().oldName, modifier.currentRows());
        const QString after = ParameterModifier::previewText(texts.newAccess, texts.newReturnType, texts.newName, rows);
        out(QStringLiteral("signature ") + after);
        if (before == after) {
            prompts.message(QStringLiteral("The signature is unchanged."));
            return;
        }
        const QString refused = ParameterModifier::checkHeader(texts.oldReturnType, texts.newReturnType, texts.newName);
        if (!refused.isEmpty()) {
            prompts.message(refused);
            return;
        }
        operation = modifier.createOperation(rows, texts, tab);
    }
    void runExtractMethodDialog(ExtractMethod& extractor) override
    {
        const QString name = answers.name.isNull() ? QStringLiteral("newMethod") : answers.name;
        const QString access = answers.access.isEmpty() ? QStringLiteral("private") : answers.access == QLatin1String("default") ? QString() : answers.access;
        extractor.setNameAndAccess(name.isEmpty() ? QStringLiteral("methodName") : name, access);
        out(QStringLiteral("signature ") + extractor.buildSignatureText());
        if (name.isEmpty() || !IsValidJavaIdentifier(name.toUtf8())) {
            prompts.message(QStringLiteral("Invalid method name."));
            return;
        }
        operation = extractor.createOperation(tab);
    }
    void runRenameDialog(Renamer& renamer) override
    {
        if (!Renamer::acceptsName(newName, renamer.currentName()))
            prompts.message(QStringLiteral("The new name is empty or the current name."));
        else if (!Renamer::isValidName(newName))
            prompts.message(QStringLiteral("Invalid name."));
        else
            operation = renamer.createOperation(newName, tab);
    }
    std::unique_ptr<RefactorOperation> operation;

private:
    RefactorToolPrompts& prompts;
    QString newName;
    int tab;
    DialogAnswers answers;
    EditText* text;
};

// "L1:C1-L2:C2" after the file name: false when it does not read.
bool parseSelection(const QString& text, int& l1, int& c1, int& l2, int& c2)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+):(\\d+)-(\\d+):(\\d+)$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    l1 = m.captured(1).toInt();
    c1 = m.captured(2).toInt();
    l2 = m.captured(3).toInt();
    c2 = m.captured(4).toInt();
    return true;
}

// The package root of a Java file: its folder less one level per component of its package.
QString packageRoot(const QString& path)
{
    QString folder = QFileInfo(path).absolutePath();
    const std::optional<QByteArray> bytes = RegularFile::readWhole(path);
    if (!bytes)
        return folder;
    static const QRegularExpression package(QStringLiteral("^\\s*package\\s+([\\w.]+)\\s*;"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = package.match(QString::fromUtf8(*bytes));
    if (m.hasMatch())
        for (int i = 0; i < m.captured(1).count(QLatin1Char('.')) + 1; ++i)
            folder = QFileInfo(folder).absolutePath();
    return folder;
}

// The absolute path with every link of its existing part followed.
QString absoluteResolved(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/")) {
        rest = QLatin1Char('/') + QFileInfo(existing).fileName() + rest;
        existing = QFileInfo(existing).absolutePath();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

int printReport(const ApplyReport& report, const DisplayPaths& display)
{
    for (const ApplyEvent& e : report.events()) {
        const QString p = display(e.path);
        switch (e.kind) {
        case ApplyEvent::Backup:
            out(QStringLiteral("backup %1 -> %2").arg(p, e.detail));
            break;
        case ApplyEvent::Wrote:
            out(QStringLiteral("wrote ") + p);
            break;
        case ApplyEvent::Created:
            out(QStringLiteral("created ") + p);
            break;
        case ApplyEvent::Renamed:
            out(QStringLiteral("renamed %1 -> %2").arg(p, display(e.detail)));
            break;
        case ApplyEvent::Failed:
            out(QStringLiteral("failed %1: %2").arg(p, e.detail));
            break;
        case ApplyEvent::Restored:
            out(QStringLiteral("restored ") + p);
            break;
        case ApplyEvent::Deleted:
            out(QStringLiteral("deleted ") + p);
            break;
        case ApplyEvent::RenamedBack:
            out(QStringLiteral("renamed %1 -> %2").arg(p, display(e.detail)));
            break;
        case ApplyEvent::PutBack:
            out(QStringLiteral("put back ") + p);
            break;
        }
    }
    return report.count(ApplyEvent::Failed);
}

int undo(const QString& backupRoot, const QStringList& files)
{
    DisplayPaths display;
    for (const QString& f : files)
        display.add(f);
    RefactorToolPrompts prompts(false);
    RefactorUndoList list(OpenDocuments::none(), prompts, backupRoot);
    if (!list.loadFromDisk()) {
        out(QStringLiteral("message No refactoring to undo."));
        return 1;
    }
    const QString folder = list.newest()->folder;
    ApplyReport report;
    const RefactorUndoList::UndoResult result = list.undoLast(report);
    printReport(report, display);
    if (result == RefactorUndoList::UndoResult::RestoreFailed)
        out(QStringLiteral("not undone: every file is as the refactoring left it, record=") + folder);
    else if (result == RefactorUndoList::UndoResult::NotPutBack)
        out(QStringLiteral("not undone: some files could not be put back, --undo again restores them from record=") + folder);
    if (result != RefactorUndoList::UndoResult::Undone)
        return 1;
    out(QStringLiteral("undone record=") + folder);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // An editor's own message (a save that failed) is printed, never waited on.
    ToolPrompts editorPrompts;
    QStringList args = app.arguments().mid(1);
    QString jdk;
    QString classPath;
    QString backupRoot;
    int tab = 4;
    bool apply = false;
    bool force = false;
    bool undoing = false;
    QString place;
    QString newName;
    enum Command { Rename, Signature, Extract, Match, Interface, Superclass, ListMembers, PushDown } command = Rename;
    DialogAnswers answers;
    std::vector<int> unchecked;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        const auto value = [&args]() { return args.isEmpty() ? QString() : args.takeFirst(); };
        if (option == QLatin1String("--jdk"))
            jdk = value();
        else if (option == QLatin1String("--cp"))
            classPath = value();
        else if (option == QLatin1String("--tab"))
            tab = value().toInt();
        else if (option == QLatin1String("--apply"))
            apply = true;
        else if (option == QLatin1String("--force"))
            force = true;
        else if (option == QLatin1String("--uncheck"))
            unchecked.push_back(value().toInt());
        else if (option == QLatin1String("--backup-root"))
            backupRoot = value();
        else if (option == QLatin1String("--undo"))
            undoing = true;
        else if (option == QLatin1String("--rename")) {
            place = value();
            newName = value();
        } else if (option == QLatin1String("--signature")) {
            command = Signature;
            place = value();
        } else if (option == QLatin1String("--extract-method")) {
            command = Extract;
            place = value();
        } else if (option == QLatin1String("--match-expression")) {
            command = Match;
            place = value();
        } else if (option == QLatin1String("--extract-interface")) {
            command = Interface;
            place = value();
            newName = value();
        } else if (option == QLatin1String("--extract-superclass")) {
            command = Superclass;
            place = value();
            newName = value();
        } else if (option == QLatin1String("--list-members")) {
            command = ListMembers;
            place = value();
        } else if (option == QLatin1String("--push-down")) {
            command = PushDown;
            place = value();
        } else if (option == QLatin1String("--members"))
            answers.members = value();
        else if (option == QLatin1String("--abstract")) {
            if (command == Superclass)
                answers.abstracts = value();
            else
                answers.allAbstract = true;
        } else if (option == QLatin1String("--interfaces"))
            answers.interfaces = value();
        else if (option == QLatin1String("--for"))
            answers.listFor = value();
        else if (option == QLatin1String("--access"))
            answers.access = value();
        else if (option == QLatin1String("--return"))
            answers.returnType = value();
        else if (option == QLatin1String("--name"))
            answers.name = value();
        else if (option == QLatin1String("--params")) {
            answers.params = value();
            answers.hasParams = true;
        } else
            return usage();
    }
    if (undoing)
        return undo(backupRoot, args);
    const QStringList at = place.split(QLatin1Char(':'));
    if (place.isEmpty() || at.size() < 3 || args.isEmpty() || tab <= 0)
        return usage();
    const bool ranged = command == Extract || command == Match;
    QString target = at.mid(0, at.size() - 2).join(QLatin1Char(':'));
    int line = at.at(at.size() - 2).toInt();
    int column = at.last().toInt();
    int endLine = 0;
    int endColumn = 0;
    if (ranged) {
        const int cut = place.lastIndexOf(QLatin1Char(':'), place.lastIndexOf(QLatin1Char('-')));
        const int fileEnd = place.lastIndexOf(QLatin1Char(':'), cut - 1);
        if (cut < 0 || fileEnd < 0 || !parseSelection(place.mid(fileEnd + 1), line, column, endLine, endColumn))
            return usage();
        target = place.left(fileEnd);
    }
    const QStringList accesses{QString(), QStringLiteral("default"), QStringLiteral("private"), QStringLiteral("protected"), QStringLiteral("public")};
    if (!accesses.contains(answers.access))
        return usage();
    if (command == ListMembers && answers.listFor != QLatin1String("interface") && answers.listFor != QLatin1String("superclass"))
        return usage();
    DisplayPaths display;
    for (const QString& name : args) {
        if (const QString refusal = RegularFile::checkReadable(name); !refusal.isEmpty()) {
            std::fprintf(stderr, "jrefactor: %s\n", qPrintable(refusal));
            return 1;
        }
        display.add(name);
    }
    if (const QString refusal = RegularFile::checkReadable(target); !refusal.isEmpty()) {
        std::fprintf(stderr, "jrefactor: %s\n", qPrintable(refusal));
        return 1;
    }
    // Backups inside the sources would be read as sources by the next run.
    const QString folder = packageRoot(target);
    const QString backups = absoluteResolved((backupRoot.isEmpty() ? GetAppDataFolder(false) : backupRoot) + QStringLiteral("/_refactorbackup"));
    const QString sourceFolder = absoluteResolved(folder);
    if (backups == sourceFolder || backups.startsWith(sourceFolder + QLatin1Char('/'))) {
        std::fprintf(stderr, "the backup root %s lies inside the source folder %s: its backups would be read as sources\n",
                     qPrintable(backupRoot), qPrintable(folder));
        return 2;
    }
    if (jdk.isEmpty())
        jdk = SourceFileSet::defaultJdkHome();
    if (!JavaEditorRig::bootJdk(QDir::cleanPath(jdk))) {
        std::fprintf(stderr, "cannot load the JDK at %s\n", qPrintable(jdk));
        return 1;
    }
    CGlobalSetting::getInstance()->tabAndIndent.tabWidth = tab;
    IncTokenStreamImpl::setTraceSink({});
    int status = 0;
    {
        JavaEditorRig rig(folder, folder);
        if (!classPath.isEmpty()) {
            rig.project->packageManager()->setClassPath(ProjectPackageManager::LibraryPaths, classPath.split(QLatin1Char(':')));
            rig.project->packageManager()->refreshClassPath();
            for (const auto& source : rig.project->sourceFolders())
                source->processFiles(AdmFolder::ParseFiles, true, true, nullptr);
            rig.resolvePendingImports();
        }
        std::unique_ptr<CJavaEditorDoc> document = rig.openJava(QFileInfo(target).absoluteFilePath());
        if (!document) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(target));
            return 1;
        }
        CJavaEditorView* view = JavaEditorRig::view(*document);
        if (!rig.settle(*view))
            std::fprintf(stderr, "%s: the editor did not settle\n", qPrintable(target));
        view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, view->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, line - 1, column - 1));
        if (ranged)
            view->SendMessage(QsciScintillaBase::SCI_SETSEL, view->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, line - 1, column - 1),
                              view->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, endLine - 1, endColumn - 1));
        VemtoEditText editText(view);

        RefactorToolPrompts prompts(force);
        ToolEditor editor;
        auto* binding = dynamic_cast<AdmPackageManagerBinding*>(rig.project->packageManager());
        editor.scope = binding ? &binding->codeModel() : nullptr;
        editor.symbol = view->ResolveSymbolAtCaret();
        editor.tab = tab;
        editor.text = &editText;
        editor.file = document->GetSourceFileInfo();
        ToolDialogs dialogs(prompts, newName, tab, answers, &editText);
        const RefactorRoles roles{&prompts, &editor, &dialogs};
        if (command == Match) {
            auto extractor = std::make_shared<ExtractMethod>(roles);
            const antlr::RefAST node = extractor->getExpressionNode();
            if (!node) {
                out(QStringLiteral("none"));
            } else {
                const AstRange extent = extractor->computeExpressionExtent(node);
                out(QStringLiteral("expression %1:%2-%3:%4 %5")
                        .arg(extent.start.line)
                        .arg(extent.start.column)
                        .arg(extent.end.line)
                        .arg(extent.end.column)
                        .arg(computeExpressionType(node).toString().toCString()));
            }
            extractor.reset();
            rig.close(document);
            finishModelTool(0);
        }
        const int kind = command == Signature    ? RefactorStrategy::ChangeMethodSignature
                         : command == Extract    ? RefactorStrategy::ExtractMethod
                         : command == Interface  ? RefactorStrategy::ExtractInterface
                         : command == Superclass ? RefactorStrategy::ExtractSuperclass
                                                 : RefactorStrategy::Rename;
        // The dialogs' commands name their refactoring once the dialog has computed it.
        const bool afterDialog = command == Extract || command == Interface || command == Superclass;
        if (command == Rename || command == Signature)
            out(QStringLiteral("refactoring %1 %2").arg(kind).arg(RefactorStrategy::kindName(kind)));
        QElapsedTimer timer;
        timer.start();
        if (command == Rename)
            std::make_shared<Renamer>(roles)->run();
        else if (command == Signature)
            std::make_shared<ParameterModifier>(roles)->run();
        else if (command == Interface || (command == ListMembers && answers.listFor == QLatin1String("interface")))
            std::make_shared<ExtractInterface>(roles)->run();
        else if (command == Superclass || command == ListMembers)
            std::make_shared<ExtractSuperclass>(roles)->run();
        else if (command == PushDown) {
            dialogs.operation = computePushDown(roles, editText);
            if (!dialogs.operation)
                prompts.message(QStringLiteral("Please select a field or a method."));
            else
                out(QStringLiteral("push-down ") + QString(editor.symbol->getSignatureText(true).toCString()));
        } else
            std::make_shared<ExtractMethod>(roles)->run();
        if (command == ListMembers) {
            rig.close(document);
            finishModelTool(prompts.refused ? 1 : 0);
        }
        if (afterDialog && dialogs.operation)
            out(QStringLiteral("refactoring %1 %2").arg(kind).arg(RefactorStrategy::kindName(kind)));
        std::unique_ptr<RefactorOperation> operation = std::move(dialogs.operation);
        if (prompts.refused || !operation) {
            rig.close(document);
            finishModelTool(1);
        }
        for (const QString& e : operation->errorMessages)
            out(QStringLiteral("error ") + e);
        const std::vector<PreviewItem> tree = buildPreviewTree(operation->changeSet);
        const qint64 ms = timer.elapsed();
        int number = 0;
        for (const PreviewItem& root : tree) {
            out(QStringLiteral("item ") + display.text(root.text));
            for (const PreviewItem& child : root.children) {
                ++number;
                if (std::find(unchecked.begin(), unchecked.end(), number) != unchecked.end())
                    child.change->enabled = false;
                out(QStringLiteral("  %1 %2").arg(number).arg(child.text));
            }
        }
        const ChangeCounts counts = countChanges(operation->changeSet);
        out(QStringLiteral("changes=%1 files=%2 created=%3 renamed=%4 ms=%5")
                .arg(counts.changes)
                .arg(counts.files)
                .arg(counts.created)
                .arg(counts.renamed)
                .arg(ms));
        if (apply) {
            EditorOpenDocuments documents(
                [&document](const QString& path) -> CGenericEditorView* {
                    return document && document->path() == path ? JavaEditorRig::view(*document) : nullptr;
                },
                [&document](CGenericEditorView*) { document->OnOpenDocument(document->path()); },
                [&rig, &document](CGenericEditorView*) { rig.close(document); }, tab);
            if (command == PushDown) {
                // At once: no backups, no undo record.
                ApplyReport report;
                const bool applied = applyRefactorOperation(*operation, prompts, documents, report);
                const int failed = printReport(report, display);
                if (applied)
                    out(QStringLiteral("applied files=%1 failed=%2").arg(report.count(ApplyEvent::Wrote)).arg(failed));
                else if (failed > 0)
                    out(QStringLiteral("not applied: the changes that were made are put back"));
                operation.reset();
                rig.close(document);
                finishModelTool(applied && failed == 0 ? 0 : 1);
            }
            RefactorUndoList list(documents, prompts, backupRoot);
            ApplyReport report;
            const RefactorUndoList::ApplyResult result = list.apply(*operation, kind, report);
            const int failed = printReport(report, display);
            if (result == RefactorUndoList::ApplyResult::Applied)
                out(QStringLiteral("applied record=%1 files=%2 created=%3 renamed=%4 failed=%5")
                        .arg(list.newest()->folder)
                        .arg(report.count(ApplyEvent::Wrote))
                        .arg(report.count(ApplyEvent::Created))
                        .arg(report.count(ApplyEvent::Renamed))
                        .arg(failed));
            if (result == RefactorUndoList::ApplyResult::NotApplied || result == RefactorUndoList::ApplyResult::BackupFailed
                || result == RefactorUndoList::ApplyResult::RecordFailed)
                out(QStringLiteral("not applied: no file was changed"));
            else if (result == RefactorUndoList::ApplyResult::NotPutBack)
                out(QStringLiteral("not applied: some files could not be put back, --undo restores them from record=%1").arg(list.newest()->folder));
            status = result == RefactorUndoList::ApplyResult::Applied && failed == 0 ? 0 : 1;
        }
        operation.reset();
        rig.close(document);
    }
    finishModelTool(status);
}
