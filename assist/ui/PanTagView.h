#pragma once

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

    AdmFile* file() const { return m_file; }
    void setFile(AdmFile* file) { m_file = file; }
    void refreshTags();
    void clearTree();
    PackageManagerTreeCtrl* tree() const { return m_tree; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PackageManagerTreeCtrl* m_tree;
    AdmFile* m_file = nullptr;
};
