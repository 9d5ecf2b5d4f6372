#pragma once

#include "refactor/ui/DlgExtractType.h"

#include "refactor/FieldsMethodsCopier.h"

#include <vector>

class EditText;
class ExtractSuperclass;

// "Extract SuperClass": the superclass's name, the class's interfaces and non-private members
// to move, and per method a "make abstract" box ("Extract all Method as abstract" sets every
// usable one).
class DlgExtractSuperclass : public DlgExtractType
{
    Q_OBJECT
public:
    DlgExtractSuperclass(ExtractSuperclass& strategy, EditText& text, int tabWidth, Receiver receiver, QWidget* parent = nullptr);

    void accept() override;

private:
    ExtractSuperclass& strategy;
    EditText& text;
    int tabWidth;
    std::vector<MemberRow> rows;
};
