#pragma once

#include "refactor/ui/DlgExtractType.h"

#include "codemodel/LSymbol.h"

#include <vector>

class EditText;
class ExtractInterface;

// "Extract Interface": the interface's name, the class's public constants and public
// instance methods to declare in it, and "Declare all methods as abstract".
class DlgExtractInterface : public DlgExtractType
{
    Q_OBJECT
public:
    DlgExtractInterface(ExtractInterface& strategy, EditText& text, int tabWidth, Receiver receiver, QWidget* parent = nullptr);

    void accept() override;

private:
    ExtractInterface& strategy;
    EditText& text;
    int tabWidth;
    std::vector<LSymbolRef> rows;
};
