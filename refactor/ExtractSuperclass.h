#pragma once

#include "refactor/FieldsMethodsCopier.h"

#include <QString>
#include <QStringList>

#include <vector>

class ClassInfo;

// Extract superclass: a new class between the class and its superclass, in the class's package
// and folder, taking the ticked members (moved, or declared abstract there) and the ticked
// interfaces; the class then extends it and keeps the other interfaces.
class ExtractSuperclass : public FieldsMethodsCopier
{
public:
    explicit ExtractSuperclass(const RefactorRoles& roles);

    void run() override;
    void computeChanges(void* context) override;
    void cleanup() override;

    // The rows of the dialog: the interfaces as written in the header, then the class's
    // non-private fields and its non-private methods that are not constructors.
    static QStringList collectInterfaces(ClassInfo* cls, const EditText& text);
    static std::vector<LSymbolRef> collectSuperclassCandidates(ClassInfo* cls);
    // Whether a method row has a usable "make abstract" box: neither abstract nor static.
    static bool canMakeAbstract(const LSymbol* member);
    // The dialog's rows: the interfaces, then the candidates; the caret's member ticked.
    std::vector<MemberRow> dialogRows(const EditText& text) const;
    ClassInfo* getClass() const;
    LSymbolRef caretSymbol;

    void setSuperclassName(const QString& text) { superclassName = text; }
    void addMovedInterface(const QString& type) { movedInterfaces << type; }
    void addKeptInterface(const QString& type) { keptInterfaces << type; }
    std::unique_ptr<RefactorOperation> createOperation(EditText& text, int tabWidth);

private:
    // The constructors the new class needs so that the class's constructors reach the old
    // superclass's as before: none when its plain constructor serves, else one per
    // constructor the class can reach, passing its arguments on.
    QByteArray passThroughConstructors(ClassInfo* cls, const QString& superText, const QByteArray& eol, const QByteArray& indent);
    // A possible error for each use that moving the members would change: a name the new
    // class would bind elsewhere or could not reach, a super call of the class that would
    // reach what moved.
    void checkUsesLeftBehind(ClassInfo* cls);

    QString superclassName;
    QStringList movedInterfaces;
    QStringList keptInterfaces;
};
