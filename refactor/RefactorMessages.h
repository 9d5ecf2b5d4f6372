#pragma once

#include <QString>

// Messages of the refactorings that several strategies share.
namespace RefactorMessages {

// Rename and change method signature of a method that overrides or implements a method of a
// library class: the library's declaration cannot change with it. %1: the library method as
// "Class.name(Types)".
inline QString libraryOverride()
{
    return QStringLiteral("This method overrides or implements %1 of a library, which cannot change with it.");
}

// Change method signature: a call that reaches another method now would reach the changed
// one. %1: where the call is (file:line:column), %2: the method it reaches now, %3: the
// changed method it would reach.
inline QString callTargetChanges()
{
    return QStringLiteral("The call %1 reaches %2 now but would reach %3.");
}

} // namespace RefactorMessages
