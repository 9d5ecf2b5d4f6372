#pragma once

#include "refactor/RefactorStrategy.h"

#include "codemodel/MethodInfo.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class PackageManager;

// One row of the new signature: an old parameter (its index) or an added one (-1 with its
// type, name and the default value the calls pass).
struct SignatureRow
{
    int oldIndex = -1;
    QString type;
    QString name;
    QString value;
};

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
// and at every call with the old argument count.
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
    // The dialog's OK: the plan, "%s already exists in class %s" for a clash, the changes.
    std::unique_ptr<RefactorOperation> createOperation(const std::vector<SignatureRow>& rows, const SignatureTexts& texts, int tabWidth);

    struct PlanEntry
    {
        int oldIndex;
        int anchor;
    };
    std::vector<PlanEntry> planEntries;
    QStringList declarationTexts;
    QStringList defaultValues;
    std::vector<int> removedIndices;
    int lastKeptEnd = 0;
    bool appendAfterGap = false;

private:
    QString clashText(const std::vector<SignatureRow>& rows, const QString& newName) const;

    MethodInfoRef method;
    PackageManager* scope = nullptr;
    SignatureTexts texts;
};
