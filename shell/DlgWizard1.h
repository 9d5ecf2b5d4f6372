#pragma once

#include "resources/ResourceIds.h"

#include "shell/VemtoDialog.h"

class DlgWizardPane;
class QLabel;
class QPushButton;

// The step wizard: a white header with title, description and picture, one page at a
// time, and Back, Next, OK and Cancel.
class DlgWizard1 : public VemtoDialog
{
    Q_OBJECT
public:
    explicit DlgWizard1(QWidget* parent = nullptr, int templateId = DialogIds::Wizard1);

    void AddPage(DlgWizardPane* page);
    void RemovePage(DlgWizardPane* page);
    void ShowCurrentPage();
    virtual void OnNext();
    virtual void OnBack();
    void SetDescriptionText(const QString& text);
    bool Help() override;

    const QList<DlgWizardPane*>& pages() const { return m_pages; }
    int currentIndex() const { return m_current; }
    QPushButton* button(int id) const;
    QLabel* titleLabel() const { return m_title; }
    QLabel* descriptionLabel() const { return m_description; }
    QLabel* pictureLabel() const { return m_picture; }
    QWidget* pageArea() const { return m_pageArea; }

private:
    QList<DlgWizardPane*> m_pages;
    int m_current = 0;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_picture = nullptr;
    QWidget* m_pageArea = nullptr;
};
