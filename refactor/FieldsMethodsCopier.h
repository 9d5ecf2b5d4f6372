#pragma once

#include "refactor/RefactorStrategy.h"

#include "codemodel/LSymbol.h"

#include <QByteArray>
#include <QStringList>

#include <map>
#include <vector>

class ClassInfo;
class CommonInfo;
class CreateFileChange;
class NewTypeFile;
class EditText;
class FieldInfo;
struct FieldDeclarators;
class FileChange;
class MethodInfo;
class OpenDocuments;
class RefactorPrompts;
class SourceFileInfo;

// One row of the member lists of the extract dialogs: an interface of the class header or a
// member, its text, its tick at opening and its "make abstract" box.
struct MemberRow
{
    enum Box { NoBox, Usable, Disabled };
    LSymbolRef member; // null for an interface row
    QString text;
    bool ticked = false;
    Box box = NoBox;
};

// The base of the strategies that copy or move fields and methods of one class into another:
// extract interface and extract superclass fill their new type with it, and the Java editor's
// push-down copies the member at the caret into the subclasses of its class. It only makes
// change objects in the linked operation.
class FieldsMethodsCopier : public RefactorStrategy
{
public:
    enum class Mode { ExtractSuperclass, ExtractInterface, PushDown };

    explicit FieldsMethodsCopier(const RefactorRoles& roles);

    void addMember(const LSymbolRef& member);
    // A method copied as an abstract declaration by extract superclass.
    void setAbstractMethod(const MethodInfo* method, bool isAbstract);
    bool isAbstractMethod(const MethodInfo* method) const;
    const std::vector<LSymbolRef>& getMembers() const { return members; }

    // Copies every listed member, in order, into the target class: into the container's text
    // (a new file) when given, else before the target's closing brace in its file. The text
    // is the member file's (the active editor's).
    void copyMembers(ClassInfo* target, const EditText& text, bool move, Mode mode, bool abstractForInterface, FileChange* container);
    // Copies the first listed member into every class of its package that extends its class
    // by name; it leaves its class once.
    void pushDown(const EditText& text);
    void cleanup() override;
    void computeChanges(void*) override {}

    // The symbol at the caret when its class is declared in the active editor's file;
    // otherwise "Please select inside a class." and an empty reference.
    LSymbolRef selectClassAtCaret();
    static QByteArray lineEndText(const EditText& text);

protected:
    // Files the creation of the new type's file with its text and parses the preview copy:
    // the parsed class (null when the copy holds none, or nothing was filed).
    ClassInfo* createNewTypeFile(NewTypeFile& file, const QByteArray& content, ClassInfo* cls, CreateFileChange*& created);
    // Lets the parsed copy leave the code model (without holding it: the parse lock comes first).
    void dropNewTypeFile(std::unique_ptr<NewTypeFile>& file);

    std::vector<LSymbolRef> members;
    std::map<const MethodInfo*, bool> abstractMethods;

private:
    struct CopyContext
    {
        ClassInfo* target;
        const EditText& text;
        bool move;
        Mode mode;
        bool abstractForInterface;
        FileChange* container;
    };
    void copyMember(const CopyContext& context, CommonInfo* member, int index, std::vector<FieldInfo*>& selection, int& copiedHere);
    bool fileInsertion(const CopyContext& context, QByteArray text);
    // Deletes a declarator that leaves a declaration of several, with its share of the commas.
    void removeDeclarator(const EditText& text, const FieldDeclarators& declaration, const FieldInfo* field);
    void fileRemoval(const CopyContext& context, CommonInfo* member, int start, int end);
};

// Applies the push-down of the member at the caret of the active editor at once: no preview,
// no undo record; the question about recorded errors shows every text. False when nothing was
// applied.
// The push-down of the member at the caret, computed (null when the caret is on no field or
// method).
std::unique_ptr<RefactorOperation> computePushDown(const RefactorRoles& roles, const EditText& text);
bool refactor_test_copy(const RefactorRoles& roles, const EditText& text, OpenDocuments& documents);
