#pragma once

#include "refactor/RefactorStrategy.h"
#include "refactor/SignatureCheck.h"

#include "codemodel/MethodInfo.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <set>
#include <vector>

class PackageManager;
namespace antlr {
class AST;
}

// The texts of the signature before and after the edit; the access texts carry their
// trailing blank ("public "), the default access is empty.
struct SignatureTexts
{
    QString oldAccess;
    QString newAccess;
    QString oldReturnType;
    QString newReturnType;
    QString oldName;
    QString newName;
};

// Change method signature: the access, return type, name and parameters of the method or
// constructor under the caret, changed at its declaration, at the declarations of its family
// and at every call (a call of a variable-arity method with any number of trailing arguments).
class ParameterModifier : public RefactorStrategy
{
public:
    explicit ParameterModifier(const RefactorRoles& roles);

    void run() override;
    void computeChanges(void* context) override;

    // "Please select a valid method.", "Method's source code is not in project." or empty.
    static QString refusal(const LSymbolRef& symbol);
    // The dialog's checks of the header ("Invalid return type.", "Invalid method name.") and of
    // one parameter ("Please enter default value." for an added one without a value too).
    static QString checkHeader(const QString& oldReturnType, const QString& newReturnType, const QString& newName);
    static QString checkParameter(const QString& type, const QString& name, const QString& value);
    // Whether a row other than the one at except carries the name.
    static bool nameTaken(const std::vector<SignatureRow>& rows, const QString& name, int except = -1);
    // The header as the dialog previews it: access (unless "<default>"), return type, name and
    // the rows' types and names.
    static QString previewText(const QString& access, const QString& returnType, const QString& name, const std::vector<SignatureRow>& rows);

    void setTarget(PackageManager* project, const MethodInfoRef& target);
    MethodInfo* getMethod() const { return method.get(); }
    // The signature as it stands: texts and one row per parameter.
    SignatureTexts currentTexts() const;
    std::vector<SignatureRow> currentRows() const;

    // The plan of the rows (last to first, as the plan rules say).
    void setPlan(const std::vector<SignatureRow>& rows);
    // Where the dialog's Add puts a new row: before the variable-arity parameter when that
    // closes the rows, else at the end.
    int placeForAddedRow(const std::vector<SignatureRow>& rows) const;
    // The rows with the variable-arity parameter moved behind the rows added after it (only
    // the last parameter can take a variable number of arguments).
    std::vector<SignatureRow> keepVariableArityLast(std::vector<SignatureRow> rows) const;
    // The dialog's OK: the plan, "%s already exists in class %s" for a clash, the changes.
    std::unique_ptr<RefactorOperation> createOperation(const std::vector<SignatureRow>& rows, const SignatureTexts& texts, int tabWidth);

    struct PlanEntry
    {
        int oldIndex;
        int anchor;
    };
    // How the rows turn an argument list of count old arguments into the new one.
    struct Plan
    {
        int count = 0;
        std::vector<PlanEntry> entries;
        QStringList declarationTexts;
        QStringList defaultValues;
        std::vector<int> removedIndices;
        int lastKeptEnd = 0;
        bool appendAfterGap = false;
    };
    static Plan makePlan(const std::vector<SignatureRow>& rows, int count);
    // The plan of every declaration and call; a call of a variable-arity method that passes
    // nothing for the variable arity follows the second, made without that parameter's row.
    Plan plan;
    Plan planWithoutVariableArity;

    // Why the method's calls and declarations cannot all be found: a file that can hold its
    // name holds it in code the parser cannot read; empty when none does.
    QString unreadCodeRefusal() const;

private:
    // The uses of removed parameters in the bodies of the family, as possible errors.
    QStringList removedParametersInUse() const;
    // The check of the new signature.
    SignatureCheck check() const;

    MethodInfoRef method;
    PackageManager* scope = nullptr;
    SignatureTexts texts;
    std::vector<SignatureRow> newRows;
    bool variableArity = false;
    bool clashes = false;
    const MethodInfo* checkedForUnreadCode = nullptr; // the method run() checked, and passed
};
