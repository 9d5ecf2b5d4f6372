#pragma once

#include "assist/ui/OutlineServices.h"
#include "project/AdmRef.h"
// The model's headers are beyond moc's parser.
#ifndef Q_MOC_RUN
#include "codemodel/ClassInfo.h"
#include "codemodel/PackageInfo.h"
#endif

#include <QWidget>

class AdmFile;
class PanAntView;
class PanClassView;
class PanJsView;
class PanTagView;
class QLabel;
class ShellDocument;

// The window of the "Outline" pane: owns the class, tag, Ant and JavaScript views and a
// label, and shows exactly one of them by its mode. Callers tell it what to show; the main
// frame hands it the code-model changes for the class view.
class PanOutlines : public QWidget
{
    Q_OBJECT
public:
    enum OutlineMode { ModeNone = 0, ModeClassView = 1, ModeTagView = 2, ModeAntView = 3, ModeJsView = 4 };

    explicit PanOutlines(const OutlineServices& services, QWidget* parent = nullptr);
    ~PanOutlines() override;

    void ShowOutline(int mode, AdmFile* file);
    void ShowClassViewForDocument(ShellDocument* document);
    void ShowPackage(const PackageInfoRef& package);
    void ShowClassFileOutline(const ClassInfoRef& cls);
    void ShowNoOutline();
    // Shows no outline when the outlined file left the model.
    void dropGoneFile();
    void RefreshOutline();
    AdmFile* GetOutlinedFile() const;
    PackageInfoRef GetShownPackage() const;
    void SelectSymbolInClassView(LSymbol* symbol);
    bool IsOutlinePaneOpen() const;

    // Code-model changes of the outlined file (the caller holds the code-model lock).
    void OnSymbolRemoved(LSymbol* symbol);
    void OnSymbolAdded(LSymbol* symbol);
    void OnSymbolChanged(LSymbol* symbol);

    // Off while the workspace state reopens its documents.
    bool outlineUpdatesEnabled() const { return m_updatesEnabled; }
    void setOutlineUpdatesEnabled(bool on) { m_updatesEnabled = on; }

    int mode() const { return m_mode; }
    QString caption() const { return m_caption; }
    PanClassView* classView() const { return m_classView; }
    PanTagView* tagView() const { return m_tagView; }
    PanAntView* antView() const { return m_antView; }
    PanJsView* jsView() const { return m_jsView; }
    QLabel* label() const { return m_label; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setCaption(const QString& subject);
    // "Outline" or "Outline - <subject>".
    static QString captionFor(const QString& subject);
    // With the pane open, shows the view of the mode (the label in mode 0) and hides the rest.
    void showModeChild();

    OutlineServices m_services;
    PanClassView* m_classView;
    PanTagView* m_tagView;
    PanAntView* m_antView;
    PanJsView* m_jsView;
    QLabel* m_label;
    int m_mode = ModeNone;
    bool m_updatesEnabled = true;
    ClassInfoRef m_shownClass; // released under the code-model lock
    AdmRef<AdmFile> m_outlined; // the file node shown, cleared when it goes
    QString m_caption;
};
