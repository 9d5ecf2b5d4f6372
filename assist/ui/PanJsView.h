#pragma once

#include "project/AdmRef.h"

#include <QWidget>

class AdmFile;
class PackageManagerTreeCtrl;

// The outline of script files. It stands in with its operations (show a file, refresh,
// clear, the outline worker's message) until the script model's outline fills it.
class PanJsView : public QWidget
{
    Q_OBJECT
public:
    explicit PanJsView(QWidget* parent = nullptr);

    AdmFile* file() const { return m_file.get(); }
    void setFile(AdmFile* file);
    void ShowFile(AdmFile* file);
    void Refresh();
    void clearTree();
    PackageManagerTreeCtrl* tree() const { return m_tree; }
    int refreshCount() const { return m_refreshes; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PackageManagerTreeCtrl* m_tree;
    AdmRef<AdmFile> m_file; // cleared when the node goes
    int m_refreshes = 0;
};
