/*
 * Writes getter and setter text for a field, places it in the class's source, and collects a
 * class's abstract methods. generateGettersAndSetters() builds the missing accessors, finds the
 * line after the last member and passes the text to the document. Text is built with CRLF and
 * without indentation; line ends are converted and indentation is requested only on insertion. The
 * functions that read the class take the model lock each for themselves, and it is not held by
 * this code while the document is edited.
 */
#include "assist/GettersAndSetters.h"

#include "assist/MemberInsertionHost.h"
#include "codemodel/ScopeLookup.h"
#include "codemodel/SymbolsLockState.h"
#include "codemodel/SymbolsTable.h"
#include "foundation/String.h"

namespace GettersAndSetters {

namespace {

const QString Crlf = QStringLiteral("\r\n");

QString textOf(const String& s)
{
    return s.isNull() ? QString() : s.toCString();
}

// Raises only the first character and keeps the rest: count gives getCount, and isOpen gives
// getIsOpen. An empty field name gives the bare prefix.
QString accessorName(const QString& prefix, const QString& fieldName)
{
    if (fieldName.isEmpty())
        return prefix;
    return prefix + fieldName.left(1).toUpper() + fieldName.mid(1);
}

// Accepts ASCII letters, digits and the underscore; a dollar sign or a letter beyond ASCII ends
// the identifier.
bool isIdentifierCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
}

// The end of a member as recorded, else of a method's body; 0 when neither is recorded.
int memberEndLine(const LSymbolRef& member)
{
    if (!member)
        return 0;
    if (PositionRecord* record = member->getPositionRecord(); record && record->endLine > 0)
        return record->endLine;
    if (auto* method = dynamic_cast<MethodInfo*>(member.get()))
        if (method->getBody())
            if (PositionRecord* body = method->getBody()->getPositionRecord(); body && body->endLine > 0)
                return body->endLine;
    return 0;
}

// A strict comparison by line, then by column; two members at the same place are not later than
// each other.
bool laterInSource(const LSymbolRef& a, const LSymbolRef& b)
{
    return a->getLine() > b->getLine() || (a->getLine() == b->getLine() && a->getColumn() > b->getColumn());
}

} // namespace

QString makeGetterName(const QString& fieldName)
{
    return accessorName(QStringLiteral("get"), fieldName);
}

QString makeSetterName(const QString& fieldName)
{
    return accessorName(QStringLiteral("set"), fieldName);
}

// The scope is asked by name alone, without regard to parameters or return type.
bool hasGetter(const QString& fieldName, SymbolsTable& methodScope)
{
    return bool(methodScope.get(String(makeGetterName(fieldName))));
}

bool hasSetter(const QString& fieldName, SymbolsTable& methodScope)
{
    return bool(methodScope.get(String(makeSetterName(fieldName))));
}

QString generateGetterText(const FieldInfo& field)
{
    const QString name = textOf(field.name);
    return QStringLiteral("public ") + textOf(field.type.toString()) + QLatin1Char(' ') + makeGetterName(name) + QStringLiteral("()")
        + Crlf + QStringLiteral("{") + Crlf + QStringLiteral("return ") + name + QLatin1Char(';') + Crlf + QStringLiteral("}");
}

// The parameter has the field's own name, so the assignment needs "this." to reach the field.
QString generateSetterText(const FieldInfo& field)
{
    const QString name = textOf(field.name);
    return QStringLiteral("public void ") + makeSetterName(name) + QLatin1Char('(') + textOf(field.type.toString()) + QLatin1Char(' ')
        + name + QLatin1Char(')') + Crlf + QStringLiteral("{") + Crlf + QStringLiteral("this.") + name + QStringLiteral(" = ") + name
        + QLatin1Char(';') + Crlf + QStringLiteral("}");
}

// Gives an empty text unless the field is private and neither static nor final, or when both
// accessors exist. The two are tested separately, so a field with only a getter still gets its
// setter.
QString accessorText(ClassInfo& cls, const FieldInfo& field)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    const JavaModifiers& modifiers = field.getModifiers();
    if (!modifiers.test(JavaModifiers::Private) || modifiers.test(JavaModifiers::Static) || modifiers.test(JavaModifiers::Final))
        return QString();
    const QString name = textOf(field.name);
    QString text;
    if (!hasGetter(name, cls.getMethodScope()))
        text += Crlf + generateGetterText(field) + Crlf;
    if (!hasSetter(name, cls.getMethodScope()))
        text += Crlf + generateSetterText(field) + Crlf;
    // The closing blank lines are added only to real text, because the caller takes an empty one
    // to mean that nothing is to be inserted.
    if (!text.isEmpty())
        text += Crlf + Crlf;
    return text;
}

// Answers the 1-based end line of the member, method or field, that starts last in the source.
// Without members, or when that member has no recorded end, it falls back to the class's start
// line, and to 0 when the class has no position either.
int memberInsertionLine(ClassInfo& cls)
{
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    LSymbolRef last = cls.getMethodScope().findLastByPosition();
    LSymbolRef lastField = cls.getFieldScope().findLastByPosition();
    // Also covers a class without methods, where the last field, possibly null, takes over.
    if (!last || (lastField && laterInSource(lastField, last)))
        last = lastField;
    if (!last) {
        PositionRecord* record = cls.getPositionRecord();
        return record ? record->startLine : 0;
    }
    if (const int end = memberEndLine(last))
        return end;
    PositionRecord* record = cls.getPositionRecord();
    return record ? record->startLine : 0;
}

bool insertMemberText(MemberInsertionHost& document, ClassInfo& cls, const QString& text)
{
    const int line = memberInsertionLine(cls);
    QString converted = text;
    converted.replace(Crlf, QString::fromStdString(document.endOfLine()));
    // The found 1-based line taken as a 0-based one: the start of the line after it.
    return document.insertTextAndIndent(line, String(converted).toStdString(document.codePage()));
}

// False means either that there was nothing to add or that the document reported failure.
bool generateGettersAndSetters(MemberInsertionHost& document, ClassInfo& cls, const FieldInfo& field)
{
    const QString text = accessorText(cls, field);
    if (text.isEmpty())
        return false;
    return insertMemberText(document, cls, text);
}

// A null class gives an empty vector, not a null one.
RefVector<MethodInfo> collectAbstractMethods(ClassInfo* cls)
{
    RefVector<MethodInfo> result = RefVector<MethodInfo>::allocate();
    if (!cls)
        return result;
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    SymbolsTable methods;
    collectVisibleSymbols(cls, methods, 0, 0, CodeUnit::KindMethod, VisibleFromEnclosingClass | VisibleMembersOnly, false, 2);
    for (auto& entry : methods) {
        auto* method = dynamic_cast<MethodInfo*>(entry.second.get());
        if (!method)
            continue;
        ClassInfo* owner = method->getEnclosingClass();
        // Methods owned by an interface count as abstract even without the modifier, which Java
        // lets interface methods leave out.
        if (method->getModifiers().test(JavaModifiers::Abstract) || (owner && (owner->getKind() & CodeUnit::KindInterface)))
            result.add(MethodInfoRef(method));
    }
    return result;
}

// Checks characters only: count1 passes, 1count and an empty text fail, and a keyword such as
// class passes.
bool isJavaIdentifier(const QString& text)
{
    if (text.isEmpty() || (text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')))
        return false;
    return identifierCharacters(text) == text.size();
}

// Gives the length of the leading run of identifier characters: 2 for ab-c, 0 for an empty text. A
// leading digit is counted here, which is why isJavaIdentifier() tests for it first.
int identifierCharacters(const QString& text)
{
    int n = 0;
    while (n < text.size() && isIdentifierCharacter(text[n]))
        ++n;
    return n;
}

} // namespace GettersAndSetters
