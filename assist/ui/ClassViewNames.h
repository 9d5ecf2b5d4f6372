#pragma once

#include "codemodel/LSymbol.h"

#include <QString>

// The texts of the class view's group nodes and the model's constructor name.
namespace ClassViewNames {
inline const QString InnerClasses = QStringLiteral("Inner Classes");
inline const QString Constructors = QStringLiteral("Constructors");
inline const QString Methods = QStringLiteral("Methods");
inline const QString Fields = QStringLiteral("Fields");
inline const QString Constructor = QStringLiteral("<init>");

inline QString nameOf(const LSymbol& symbol)
{
    return symbol.name.isNull() ? QString() : symbol.name.toCString();
}
} // namespace ClassViewNames
