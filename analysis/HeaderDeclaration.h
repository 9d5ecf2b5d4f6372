#pragma once

#include "foundation/Object.h"
#include "foundation/TextConversions.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

// The dotted name of a package or import clause, part by part.
class HeaderDeclaration : public Object
{
public:
    HeaderDeclaration() = default;
    ~HeaderDeclaration() override = default;

    // Converts the node text (UTF-8 bytes) and appends it as the next part.
    void addComponent(const std::string& text, uint32_t textCodePage);
    // The parts joined with ".".
    QString getName() const { return components.join(QLatin1Char('.')); }

    QStringList components;
    uint32_t codePage = CodePageUtf8;
};

class PackageDeclaration : public HeaderDeclaration
{
public:
    ~PackageDeclaration() override = default;
};

class ImportDeclaration : public HeaderDeclaration
{
public:
    ~ImportDeclaration() override = default;

    int isStatic = 0;
};
