#pragma once

#include "project/AdmRef.h"

#include <QWidget>

class AdmFile;
class PackageManagerTreeCtrl;

// The tag outline of markup files. It stands in with its operations (file, refresh, clear)
// until the page model's outline fills it.
class PanTagView : public QWidget
{
    Q_OBJECT
public:
    explicit PanTagView(QWidget* parent = nullptr);

    AdmFile* file() const { return m_file.get(); }
    void setFile(AdmFile* file);
    void refreshTags();
    void clearTree();
    PackageManagerTreeCtrl* tree() const { return m_tree; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PackageManagerTreeCtrl* m_tree;
    AdmRef<AdmFile> m_file; // cleared when the node goes
};
