#pragma once

#include <QString>

struct Delta;
class LSymbol;
class PanOutlines;
class PanPackageView;

// Brings the outline pane's class view and the package view up to date with one change set
// of the code model: removed, then added, then changed classes, methods and fields of the
// file the class view holds go to the class view, also while another view of the pane shows
// (it is shown again as it was left); removed and added packages to the package view. The
// caller holds the code-model lock.
class CodeModelDeltaApplier
{
public:
    CodeModelDeltaApplier(PanOutlines* outlines, PanPackageView* packages) : m_outlines(outlines), m_packages(packages) {}

    void apply(const Delta& delta) { applyTo(delta, outlinedPath()); }
    // The same with the class view's file's model path given.
    void applyTo(const Delta& delta, const QString& path);
    // The model path of the file the class view holds (empty when it holds none: a package, a
    // class file or a document without a file node), whichever view of the pane is shown.
    QString outlinedPath() const;

private:
    bool isOfOutlinedFile(LSymbol* symbol, const QString& path, bool removed) const;

    PanOutlines* m_outlines;
    PanPackageView* m_packages;
};
