#pragma once

#include <QString>

struct Delta;
class LSymbol;
class PanOutlines;
class PanPackageView;

// Brings the outline pane's class view and the package view up to date with one change set
// of the code model: removed, then added, then changed classes, methods and fields of the
// outlined file go to the class view; removed and added packages to the package view. The
// caller holds the code-model lock.
class CodeModelDeltaApplier
{
public:
    CodeModelDeltaApplier(PanOutlines* outlines, PanPackageView* packages) : m_outlines(outlines), m_packages(packages) {}

    void apply(const Delta& delta) { applyTo(delta, outlinedPath()); }
    // The same with the outlined file's model path given.
    void applyTo(const Delta& delta, const QString& path);
    // The model path of the outlined file (empty when the outline shows no file).
    QString outlinedPath() const;

private:
    bool isOfOutlinedFile(LSymbol* symbol, const QString& path, bool removed) const;

    PanOutlines* m_outlines;
    PanPackageView* m_packages;
};
