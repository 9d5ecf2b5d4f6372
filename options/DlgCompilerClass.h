#pragma once

#include "options/ProfileListPage.h"

#include "shell/kit/ClassPathPageRole.h"

class VemtoQJavaListBox;

// The JDK profile's Classpath page: the entries of its class library, shown relative to the
// home when they lie under it.
class DlgCompilerClass : public ProfileListPage, public ClassPathPageRole
{
    Q_OBJECT
public:
    explicit DlgCompilerClass(QDialog* owner);

    Kind classPathPageKind() const override { return CompilerClassPage; }
    VemtoQJavaListBox* list() const;
    // The list and its six buttons.
    void setEditable(bool on);
};
