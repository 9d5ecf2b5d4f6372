#include "analysis/HeaderDeclaration.h"

void HeaderDeclaration::addComponent(const std::string& text, uint32_t textCodePage)
{
    codePage = textCodePage;
    // The only code page the parsers produce is UTF-8.
    components.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
}
