/*
 * Copies the chosen members of a class into a target class and, when they move, deletes them where
 * they were. copyMembers splits the members into whole declarations and later declarators of
 * shared field declarations; copyMember cuts out each text, edits it, files the deletion and hands
 * the copy to fileInsertion, which puts it before the target's closing brace. Nothing touches the
 * text itself: the results are changes in the shared operation, so an operation has to be set
 * first. pushDown repeats this for each direct subclass in the package, and the helpers for new
 * files serve strategies that must first create their target.
 */
#include "refactor/FieldsMethodsCopier.h"

#include "refactor/ApplyReport.h"
#include "refactor/CreateFileChange.h"
#include "refactor/DeleteChange.h"
#include "refactor/EditText.h"
#include "refactor/FileChange.h"
#include "refactor/InsertChange.h"
#include "refactor/MemberSourceText.h"
#include "refactor/MovedMemberUses.h"
#include "refactor/NewTypeFile.h"
#include "refactor/RefactorEditorContext.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/ReplaceChange.h"

#include "analysis/SourceFileInfo.h"
#include "analysis/TreeNodeHandle.h"
#include "codemodel/ClassEntry.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"
#include "codemodel/PackageInfo.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

#include <algorithm>

using antlr::RefAST;

namespace {

QString qtext(const String& s)
{
    // Null becomes empty, so two missing names or paths compare as equal.
    return s.isNull() ? QString() : s.toCString();
}

// A piece of the copied text to delete ([start, end)) or to insert (start == end), as byte
// positions of the member's file.
struct PieceEdit
{
    int start;
    int end;
    QByteArray insert;
};

int positionOf(const EditText& text, const AstPosition& p)
{
    // Tree positions count lines and columns from 1, the text counts them from 0.
    return text.findColumn(p.line - 1, p.column - 1);
}

// The position after a token and the blanks that follow it.
int afterBlanks(const EditText& text, int position)
{
    while (position < text.length() && (text.charAt(position) == ' ' || text.charAt(position) == '\t'))
        ++position;
    return position;
}

AstPosition ownTokenStart(const RefAST& node)
{
    // Gives the place of the node's own token, not of its subtree; a node that is no TNode gives a
    // default position.
    TNode* t = asTNode(node);
    return t ? AstPosition{t->getLine(), t->getColumn()} : AstPosition{};
}

AstPosition ownTokenEnd(const RefAST& node)
{
    TNode* t = asTNode(node);
    // The end is exclusive: "final" at column 8 ends at 13. This holds because the tokens asked
    // about lie on one line.
    return t ? AstPosition{t->getLine(), t->getColumn() + int(node->getText().size())} : AstPosition{};
}

// What a declaration without body cannot carry: final, synchronized, native, strictfp and
// @Override (in an interface and as an abstract method alike).
void dropBodyModifiers(const EditText& text, const RefAST& method, std::vector<PieceEdit>& edits)
{
    const RefAST modifiers = childOfType(method, JavaTokenTypes::MODIFIERS);
    for (RefAST c = modifiers ? modifiers->getFirstChild() : RefAST(); c; c = c->getNextSibling()) {
        switch (c->getType()) {
        case JavaTokenTypes::LITERAL_final:
        case JavaTokenTypes::LITERAL_synchronized:
        case JavaTokenTypes::LITERAL_native:
        case JavaTokenTypes::LITERAL_strictfp:
            // The blanks after the word go with it, so "final int size()" becomes "int size()"
            // with no gap left at the front.
            edits.push_back({positionOf(text, ownTokenStart(c)), afterBlanks(text, positionOf(text, ownTokenEnd(c))), {}});
            break;
        case JavaTokenTypes::ANNOTATION: {
            int start = positionOf(text, subtreeStart(c));
            const int end = positionOf(text, subtreeEnd(c));
            // Spaces inside the name are dropped first, so that "java.lang . Override" is
            // recognised too. Other annotations stay on the declaration.
            const QByteArray name = QByteArray(text.textRange(start, end)).replace(" ", "");
            if (name != "Override" && name != "java.lang.Override")
                break;
            // The name compared above has no '@', so the start walks back to the sign; otherwise a
            // lone '@' would stay in the copy.
            while (start > 0 && text.charAt(start) != '@')
                --start;
            edits.push_back({start, afterBlanks(text, end), {}});
            break;
        }
        default:
            break;
        }
    }
}

QByteArray editedText(const EditText& text, int start, int end, std::vector<PieceEdit> edits)
{
    QByteArray piece = text.textRange(start, end);
    // The last edit goes first, so that the offsets of those before it stay right. In "public
    // final void f()" the range 7 to 13 is deleted first, then " abstract" goes in at 6, giving
    // "public abstract void f()".
    std::sort(edits.begin(), edits.end(), [](const PieceEdit& a, const PieceEdit& b) { return a.start > b.start; });
    for (const PieceEdit& e : edits) {
        // Edits are given in positions of the file, and one that reaches outside the copied piece
        // is dropped; the others are shifted by the piece's start.
        if (e.start < start || e.end > end)
            continue;
        piece.replace(e.start - start, e.end - e.start, e.insert);
    }
    return piece;
}

void trimTrailingBlanks(QByteArray& text)
{
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.chop(1);
}

bool takeFrom(std::vector<FieldInfo*>& list, FieldInfo* field)
{
    // Tells whether the field was still waiting, so a caller can both claim it and learn that
    // nobody had claimed it before.
    const auto it = std::find(list.begin(), list.end(), field);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

// Where copies go into a class: before its closing brace (from 0).
bool closingBracePlace(ClassInfo* target, int& line, int& column)
{
    const RefAST node = declarationNodeOf(target);
    const RefAST body = childOfType(node, JavaTokenTypes::OBJBLOCK);
    TNode* t = asTNode(body);
    // Without a token range the place of the brace is unknown, and the answer is false rather than
    // a guess.
    if (!t || !t->hasTokenRange())
        return false;
    line = t->getEndLine() - 1;
    column = t->getEndColumn(false) - 1;
    return line >= 0 && column >= 0;
}

} // namespace

FieldsMethodsCopier::FieldsMethodsCopier(const RefactorRoles& given) : RefactorStrategy(given) {}

void FieldsMethodsCopier::addMember(const LSymbolRef& member)
{
    // A null symbol is ignored, so the list holds real symbols and its order is the order of the
    // calls.
    if (member)
        members.push_back(member);
}

void FieldsMethodsCopier::setAbstractMethod(const MethodInfo* method, bool isAbstract)
{
    // A later call for the same method overrides the earlier one.
    if (method)
        abstractMethods[method] = isAbstract;
}

bool FieldsMethodsCopier::isAbstractMethod(const MethodInfo* method) const
{
    // A method that was not set counts as not abstract; find is used because indexing would add an
    // entry, which a const method cannot do.
    const auto it = abstractMethods.find(method);
    return it != abstractMethods.end() && it->second;
}

void FieldsMethodsCopier::cleanup()
{
    // Run this after the changes are computed: copying and removeDeclarator both read the members.
    members.clear();
    abstractMethods.clear();
}

QByteArray FieldsMethodsCopier::lineEndText(const EditText& text)
{
    return text.lineEnd();
}

LSymbolRef FieldsMethodsCopier::selectClassAtCaret()
{
    RefactorEditorContext& editor = roles.activeEditor();
    SourceFileInfo* file = editor.activeSourceFile();
    // Declared in the editor's file (the model may hold the file's parse in an object of its own).
    const auto inFile = [file](ClassInfo* cls) {
        // Equal paths count as the same file, since comparing the objects alone would refuse a
        // class whose file the model holds in another object.
        return file && cls && cls->getSourceFile()
               && (cls->getSourceFile() == file || qtext(cls->getSourceFile()->getFilePath()) == qtext(file->getFilePath()));
    };
    LSymbolRef symbol = editor.symbolAtCaret();
    ClassInfo* cls = symbol ? symbol->getEnclosingClass() : nullptr;
    if (!inFile(cls) && file && editor.activeText()) {
        // Else the innermost unit at the caret.
        const EditText& text = *editor.activeText();
        const int caret = text.selectionEnd();
        CodeUnit* unit = file->findCodeUnitAt(text.lineFromPosition(caret) + 1, text.column(caret) + 1);
        // The file is itself a code unit, so a caret outside the classes can find the file; that
        // counts as no class.
        cls = unit && unit != file ? unit->getEnclosingClass() : nullptr;
        symbol = LSymbolRef(cls);
    }
    if (!inFile(cls)) {
        // With neither a file nor a text open there is nothing to select in, and the null result
        // comes without a message.
        if (file || editor.activeText())
            roles.askUser().message(QStringLiteral("Please select inside a class."));
        return LSymbolRef();
    }
    return symbol;
}

void FieldsMethodsCopier::copyMembers(ClassInfo* target, const EditText& text, bool move, Mode mode, bool abstractForInterface, FileChange* container)
{
    if (!target || !target->getSourceFile() || !operation)
        return;
    // Bundles what stays the same for the whole run, so that copyMember can call itself with just
    // another field.
    const CopyContext context{target, text, move, mode, abstractForInterface, container};
    std::vector<FieldInfo*> selection;
    std::vector<CommonInfo*> ordered;
    for (const LSymbolRef& m : members) {
        auto* member = dynamic_cast<CommonInfo*>(m.get());
        if (!member)
            continue;
        auto* field = dynamic_cast<FieldInfo*>(member);
        TNode* node = asTNode(declarationNodeOf(member));
        // Later declarators, such as b and c in "int a, b, c;", have a node without a token range.
        // They wait in the selection, where the first declarator can claim them and take the
        // declaration over in one piece.
        if (field && node && !node->hasTokenRange())
            selection.push_back(field);
        else
            ordered.push_back(member);
    }
    int copied = 0;
    // Whole declarations go first, since copying a first declarator may empty part of the
    // selection. What is left afterwards belongs to declarations whose first declarator was not
    // chosen.
    for (CommonInfo* member : ordered)
        copyMember(context, member, 0, selection, copied);
    while (!selection.empty()) {
        FieldInfo* field = selection.front();
        // The field leaves the list before it is copied, so the loop ends even when copyMember
        // returns early.
        selection.erase(selection.begin());
        copyMember(context, field, 0, selection, copied);
    }
}

void FieldsMethodsCopier::copyMember(const CopyContext& context, CommonInfo* member, int, std::vector<FieldInfo*>& selection, int& copied)
{
    const RefAST node = declarationNodeOf(member);
    if (!node)
        return;
    const EditText& text = context.text;
    auto* method = dynamic_cast<MethodInfo*>(member);
    auto* field = dynamic_cast<FieldInfo*>(member);
    // A clash is just reported; the copy is still made, and the message travels with the
    // operation.
    if (context.target->lookupIdentifierInTheSameScope(member->name, CodeUnit::KindField | CodeUnit::KindMethod | CodeUnit::KindClass, 0, false))
        operation->errorMessages << QStringLiteral("%1 already exists in class %2").arg(qtext(member->toString()), qtext(context.target->name));

    const bool alreadyAbstract = member->getModifiers().test(JavaModifiers::Abstract);
    // True when only the header is copied. A method that is already abstract has no body to cut
    // and is copied whole.
    const bool bodiless = method && !alreadyAbstract
                          && ((context.mode == Mode::ExtractSuperclass && isAbstractMethod(method)) || context.mode == Mode::ExtractInterface);
    // The word "abstract" is wanted in a superclass; in an interface it is written just when the
    // caller asks for it.
    const bool addAbstract = bodiless && (context.mode == Mode::ExtractSuperclass || context.abstractForInterface);

    QByteArray copy;
    std::vector<FieldInfo*> following;
    bool declaratorAlone = false;
    FieldDeclarators declaration;
    AstRange range;
    if (bodiless) {
        getMethodHeaderExtent(node, range);
        // A start line of 0 means that no header start was found, as real lines count from 1.
        if (range.start.line == 0)
            range.start = subtreeStart(node);
    } else if (field) {
        if (!findFieldDeclarators(text, field, declaration))
            declaration = FieldDeclarators{};
        const auto& list = declaration.declarators;
        const int k = declaration.indexOf(field);
        // A later declarator is copied by itself, with the modifiers and type taken from the front
        // of its declaration.
        if (list.size() > 1 && k > 0) {
            declaratorAlone = true;
        } else if (list.size() > 1) {
            const auto ticked = [&selection](const FieldDeclarators::Declarator& d) {
                return std::any_of(selection.begin(), selection.end(), [&d](FieldInfo* f) { return f == d.field; });
            };
            // With all of "int a, b, c;" chosen, b and c are claimed here and the declaration goes
            // over as it stands, once. Without the claim they would be copied again from the
            // selection.
            if (std::all_of(list.begin() + 1, list.end(), ticked)) {
                for (auto d = list.begin() + 1; d != list.end(); ++d)
                    takeFrom(selection, d->field);
            } else {
                // With just a and c chosen, a is copied alone and c is noted to follow it
                // directly, so the target gets "int a;" and then "int c;".
                declaratorAlone = true;
                for (auto d = list.begin() + 1; d != list.end(); ++d)
                    if (d->field && takeFrom(selection, d->field))
                        following.push_back(d->field);
            }
        } else if (TNode* t = asTNode(node); t && !t->hasTokenRange()) {
            return; // a later declarator whose declaration cannot be read
        }
    }
    if (!bodiless && !declaratorAlone) {
        DeclarationRange d;
        if (!getMemberDeclarationRange(member, false, &d))
            return;
        range = {{d.startLine, d.startColumn}, {d.endLine, d.endColumn}};
    }

    // A method that is declared abstract in the target keeps its body here, so it is not deleted
    // even in a move. A field going to an interface is deleted whatever the move flag says.
    const bool removes = (context.move && !addAbstract) || (context.mode == Mode::ExtractInterface && field);
    if (declaratorAlone) {
        // The declaration's modifiers and type as written (with "[]" after the type), then the
        // declarator as written (with "[]" after the name and its initializer).
        const FieldDeclarators::Declarator& d = declaration.declarators[size_t(declaration.indexOf(field))];
        if (!extractMemberText(text, copy, text.lineFromPosition(declaration.start) + 1, text.column(declaration.start) + 1,
                               text.lineFromPosition(declaration.typeEnd) + 1, text.column(declaration.typeEnd) + 1, nullptr, nullptr))
            return;
        trimTrailingBlanks(copy);
        // For b in "private int a = 1, b = 2;" the copy is "private int" followed by a blank, "b =
        // 2" and ';'.
        copy += ' ' + text.textRange(d.nameStart, d.end) + ';';
        if (removes)
            removeDeclarator(text, declaration, field);
    } else {
        const WidenedRange widened = widenMemberRange(text, positionOf(text, range.start), positionOf(text, range.end));
        if (widened.end <= widened.start)
            return;
        std::vector<PieceEdit> edits;
        if (bodiless)
            dropBodyModifiers(text, node, edits);
        if (addAbstract) {
            AstRange returnType, access;
            getMethodHeaderRanges(returnType, access, node);
            // With an access modifier the word goes behind it: "public abstract void f()". Without
            // one it goes before whatever follows the modifiers, so "void f()" becomes "abstract
            // void f()".
            if (!access.isEmpty()) {
                edits.push_back({positionOf(text, access.end), positionOf(text, access.end), QByteArrayLiteral(" abstract")});
            } else {
                RefAST afterModifiers = childOfType(node, JavaTokenTypes::MODIFIERS);
                afterModifiers = afterModifiers ? afterModifiers->getNextSibling() : node->getFirstChild();
                const int at = positionOf(text, subtreeStart(afterModifiers));
                edits.push_back({at, at, QByteArrayLiteral("abstract ")});
            }
        }
        // The edits apply to the copy alone; the source text loses at most the whole range, by the
        // deletion below.
        copy = editedText(text, widened.start, widened.end, edits);
        dropLeadingBlankLines(copy);
        trimTrailingBlanks(copy);
        // The header was cut before the body, and a declaration without body ends with a
        // semicolon.
        if (bodiless)
            copy += ';';
        if (removes) {
            auto change = std::make_unique<DeleteChange>(text.lineFromPosition(widened.start), text.column(widened.start),
                                                         text.lineFromPosition(widened.end), text.column(widened.end));
            // The old text is captured while the change is still in hand; the next line gives it
            // away.
            captureRangeText(text, change.get());
            addTextChange(*operation, std::move(change), member->getSourceFile());
        }
    }
    const QByteArray eol = lineEndText(text);
    // Each copy ends its line, so a line end before the second and later ones leaves one empty
    // line between members.
    if (copied > 0)
        copy = eol + copy;
    copy += eol;
    ++copied;
    if (!fileInsertion(context, copy))
        return;
    // These fields are later declarators, so they take the branch that copies one alone and have
    // no followers of their own: the recursion is one level deep.
    for (FieldInfo* f : following)
        copyMember(context, f, 0, selection, copied);
}

void FieldsMethodsCopier::removeDeclarator(const EditText& text, const FieldDeclarators& declaration, const FieldInfo* field)
{
    // A declarator that every earlier one of its declaration leaves as well goes with the comma
    // after it, up to the next name; any other with the comma before it, from the end of the
    // declarator before. Each deletes its own share, so the shares of neighbours meet and,
    // whichever are moved, the declarators left form a valid declaration.
    const auto& list = declaration.declarators;
    const auto leaves = [this](const FieldDeclarators::Declarator& d) {
        // Asks the full member list, not the selection, because the selection has already lost the
        // fields that were claimed.
        return std::any_of(members.begin(), members.end(), [&d](const LSymbolRef& m) { return m.get() == d.field; });
    };
    const size_t k = size_t(declaration.indexOf(field));
    // In "int a, b, c;" with a and b moved, a deletes "a, " and b deletes "b, ", which leaves "int
    // c;". With just b moved, a stays and b deletes ", b", which leaves "int a, c;".
    const bool earlierLeave = std::all_of(list.begin(), list.begin() + k, leaves);
    int from = list[k].nameStart, to = list[k].end;
    // The comments between the declarator before and this one are the one before's: they stay.
    const QByteArray gap = k > 0 ? text.textRange(list[k - 1].end, list[k].nameStart) : QByteArray();
    const bool gapComments = gap.contains("//") || gap.contains("/*");
    // For "int a, // first" with b on the next line, moving b takes the comma out of the gap and
    // gives "int a; // first". Deleting just the name would leave a comma before the semicolon.
    if (k > 0 && !earlierLeave && gapComments && k + 1 == list.size()) {
        // The last one: the declaration ends before the comments, which follow its ';'.
        int semicolon = list[k].end;
        while (semicolon < text.length() && text.charAt(semicolon) != ';')
            ++semicolon;
        QByteArray kept = gap;
        kept.remove(int(kept.indexOf(',')), 1);
        while (!kept.isEmpty() && (kept.back() == ' ' || kept.back() == '\t' || kept.back() == '\r' || kept.back() == '\n'))
            kept.chop(1);
        if (semicolon < text.length()) {
            from = list[k - 1].end;
            auto change = std::make_unique<ReplaceChange>(text.lineFromPosition(from), text.column(from), text.lineFromPosition(semicolon + 1),
                                                          text.column(semicolon + 1), ";" + kept);
            captureRangeText(text, change.get());
            addTextChange(*operation, std::move(change), field->getSourceFile());
            return;
        }
    }
    const bool nextStays = k + 1 < list.size() && !leaves(list[k + 1]);
    if (k > 0 && !earlierLeave && gapComments && nextStays)
        to = list[k + 1].nameStart; // with the comma after it, up to the name that stays
    else if (k > 0 && !earlierLeave)
        from = list[k - 1].end;
    else if (k + 1 < list.size())
        to = list[k + 1].nameStart;
    else if (k > 0)
        from = list[k - 1].end;
    auto change = std::make_unique<DeleteChange>(text.lineFromPosition(from), text.column(from), text.lineFromPosition(to), text.column(to));
    captureRangeText(text, change.get());
    addTextChange(*operation, std::move(change), field->getSourceFile());
}

bool FieldsMethodsCopier::fileInsertion(const CopyContext& context, QByteArray copy)
{
    int line = 0, column = 0;
    // Without a place for the copy nothing is filed, and copyMember then leaves the following
    // declarators alone.
    if (!closingBracePlace(context.target, line, column))
        return false;
    auto change = std::make_unique<InsertChange>(line, column, std::move(copy));
    // A file that is just being created takes the insertion into its own change; an existing one
    // gets it through the operation, under its source file.
    if (context.container) {
        context.container->addChange(std::move(change));
        return true;
    }
    return addTextChange(*operation, std::move(change), context.target->getSourceFile());
}

ClassInfo* FieldsMethodsCopier::createNewTypeFile(NewTypeFile& file, const QByteArray& content, ClassInfo* cls, CreateFileChange*& created)
{
    created = nullptr;
    int codePage = 0;
    // Called for the code page, so that the new file is written in the encoding of the class's
    // file.
    sourcePathOf(cls->getSourceFile(), codePage);
    if (file.path().isEmpty())
        return nullptr;
    auto create = std::make_unique<CreateFileChange>(file.path(), codePage, content, operation->tabWidth);
    const QString copyPath = create->getSourcePath();
    if (copyPath.isEmpty())
        return nullptr;
    // The address is taken before ownership moves into the operation; the caller gets a pointer
    // that it must not delete.
    created = create.get();
    addFileOperation(std::move(create), *operation);
    // The code model is released for the parse and held again right after. Keep the two calls
    // paired, with no return between them. The result may still be null after the file's change
    // was filed, so callers test it and not the pointer.
    releaseCodeModel();
    ClassInfo* type = file.parse(copyPath, operation->tabWidth);
    holdCodeModel();
    return type;
}

void FieldsMethodsCopier::dropNewTypeFile(std::unique_ptr<NewTypeFile>& file)
{
    // The file is destroyed with the code model released, as it was parsed, and the caller's
    // pointer is null afterwards.
    releaseCodeModel();
    file.reset();
    holdCodeModel();
}

void FieldsMethodsCopier::pushDown(const EditText& text)
{
    if (members.empty())
        return;
    // The first member decides the class whose subclasses are looked for; a class without a
    // package has none to search.
    auto* member = dynamic_cast<CommonInfo*>(members.front().get());
    ClassInfo* owner = member ? member->getEnclosingClass() : nullptr;
    PackageInfo* package = owner ? owner->getPackage() : nullptr;
    if (!package)
        return;
    // References keep the loaded classes alive while both loops below use them.
    std::vector<ClassInfoRef> targets;
    for (const auto& item : package->classes) {
        // The package holds its classes' entries; a class's details load when asked.
        auto* entry = dynamic_cast<ClassEntry*>(item.second.get());
        const ClassInfoRef loaded = entry ? entry->getClassInfo() : ClassInfoRef();
        ClassInfo* cls = loaded ? loaded.get() : dynamic_cast<ClassInfo*>(item.second.get());
        if (!cls || cls == owner || !cls->getSourceFile() || cls->superclass.isEmpty())
            continue;
        // The simple name of the written superclass is compared first, and isSubtypeOf then rules
        // out a class of the same name elsewhere. Since the superclass itself must match, deeper
        // descendants are left out.
        if (cls->superclass.last() == owner->name && isSubtypeOf(*owner, *cls))
            targets.push_back(ClassInfoRef(cls));
    }
    // What the copies would reach from each subclass, and what the class loses.
    for (const ClassInfoRef& target : targets) {
        MovedMemberUses uses(owner, MovedMemberUses::NewType::Subclass, QString(target->name.toCString()));
        uses.setSubclass(target.get());
        for (const LSymbolRef& m : members)
            uses.addMoving(m, false);
        // Two subclasses can give the same problem, and it is listed once. All targets are checked
        // before the first copy is made.
        for (const QString& problem : uses.problems())
            if (operation && !operation->errorMessages.contains(problem))
                operation->errorMessages << problem;
    }
    bool first = true;
    for (const ClassInfoRef& target : targets) {
        // Just the first copy is a move: with three subclasses there are three insertions but one
        // deletion of the original. With no subclass nothing is copied, so nothing is deleted
        // either.
        copyMembers(target.get(), text, first, Mode::PushDown, false, nullptr);
        first = false;
    }
}

std::unique_ptr<RefactorOperation> computePushDown(const RefactorRoles& roles, const EditText& text)
{
    const LSymbolRef symbol = roles.activeEditor().symbolAtCaret();
    auto* member = dynamic_cast<CommonInfo*>(symbol.get());
    // The casts also cover a null symbol, and a class at the caret is refused, as only fields and
    // methods can be pushed down.
    if (!member || (!dynamic_cast<FieldInfo*>(member) && !dynamic_cast<MethodInfo*>(member)))
        return nullptr;
    auto copier = std::make_shared<FieldsMethodsCopier>(roles);
    auto operation = std::make_unique<RefactorOperation>();
    operation->tabWidth = roles.activeEditor().tabWidth();
    // Has to come before pushDown, because copyMembers does nothing without an operation.
    operation->setStrategy(copier);
    copier->addMember(symbol);
    copier->pushDown(text);
    // The members are forgotten only after the changes exist, and the code model is let go before
    // the operation is handed out. The operation may hold no changes, which the caller has to
    // test.
    copier->cleanup();
    copier->releaseCodeModel();
    sortFileChanges(*operation);
    return operation;
}

bool refactor_test_copy(const RefactorRoles& roles, const EditText& text, OpenDocuments& documents)
{
    std::unique_ptr<RefactorOperation> operation = computePushDown(roles, text);
    // No suitable symbol and no change to make both give false before anything is applied.
    if (!operation || operation->changeSet.fileChanges.empty())
        return false;
    ApplyReport report;
    return applyRefactorOperation(*operation, roles.askUser(), documents, report);
}
