#pragma once

#include "refactor/FieldsMethodsCopier.h"

#include <QString>

#include <vector>

class ClassInfo;

// Extract interface: a new interface next to the class's file with the chosen public constants
// and public instance methods declared in it, and the class implementing it. run() checks the
// caret and opens the dialog; the dialog's OK names the interface, ticks members and computes.
class ExtractInterface : public FieldsMethodsCopier
{
public:
    explicit ExtractInterface(const RefactorRoles& roles);

    void run() override;
    // context: the EditText of the active editor (its line ends; the members' text).
    void computeChanges(void* context) override;
    void cleanup() override;

    // The class's public static final fields, then its public instance methods (no
    // constructors), in the model's order.
    static std::vector<LSymbolRef> collectExtractableMembers(ClassInfo* cls);
    // The dialog's rows: the extractable members, the caret's member ticked.
    std::vector<MemberRow> dialogRows() const;
    // The class of the symbol at the caret (set by run or given).
    ClassInfo* getClass() const;
    LSymbolRef caretSymbol;

    void setName(const QString& text) { name = text; }
    void setAbstractForInterface(bool flag) { abstractForInterface = flag; }
    // The dialog's OK after the name checks: the ticked members, the changes.
    std::unique_ptr<RefactorOperation> createOperation(const std::vector<LSymbolRef>& ticked, EditText& text, int tabWidth);

private:
    QString name;
    bool abstractForInterface = false;
};
