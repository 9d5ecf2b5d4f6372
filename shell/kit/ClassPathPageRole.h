#pragma once

// What a page that owns a class-path list box declares about itself: the list box offers its
// context menu only on these pages and starts new entries in source-folder mode on the
// source page.
class ClassPathPageRole
{
public:
    enum Kind { OtherPage, ProjectSourcePage, ProjectClasspathPage, CompilerClassPage };

    virtual ~ClassPathPageRole() = default;
    virtual Kind classPathPageKind() const = 0;
};
