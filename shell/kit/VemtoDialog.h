#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QRect>

#include <functional>

class QPushButton;

// One control that follows the dialog's resizing. Anchors: 1 left edge fixed, 2 top edge
// fixed, 4 right edge follows the right side, 8 bottom edge follows the bottom.
struct VemtoDialogControl
{
    QPointer<QWidget> window;
    int anchors = 3;
    QRect rect;
};

// The base of every dialog: a help topic shown on F1 and anchored controls that keep
// their places relative to chosen edges when the dialog is resized.
class VemtoDialog : public QDialog
{
    Q_OBJECT
public:
    enum Anchor { AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8 };

    explicit VemtoDialog(int templateId, QWidget* parent = nullptr);
    ~VemtoDialog() override;

    int templateId() const { return m_templateId; }

    // Sizes the window so that its client area has this size in dialog units.
    void SetClientSize(int width, int height);
    void AddAnchoredControlDlu(QWidget* control, int left, int top, int width, int height, int anchors);
    void AddAnchoredControl(QWidget* control, int left, int top, int width, int height, int anchors);
    QRect dluToPixels(const QRect& dlu) const;

    // Whether a control text marks a mnemonic ("&File"; "&&" is a plain ampersand), and the
    // text as shown without it.
    static bool hasMnemonic(const QString& text);
    static QString withoutMnemonic(const QString& text);

    const QList<VemtoDialogControl>& anchoredControls() const { return m_controls; }
    QSize baseClientSize() const { return m_base; }

    QString helpTopic() const { return m_helpTopic; }
    void setHelpTopic(const QString& topic) { m_helpTopic = topic; }
    // Shows the help topic; true.
    virtual bool Help();

    // The first control of an area, in the focus chain, that Tab would reach (enabled and
    // shown within the area); null when there is none.
    static QWidget* firstField(QWidget* area);
    // Gives the keyboard focus to the area's first control (the area itself without one).
    static void focusFirstField(QWidget* area);

    // Makes the button the dialog's default button among its push buttons.
    static void SetDefaultButton(QDialog* dialog, QPushButton* button);

    // The help page of a topic: the program folder + "/help/" + topic.
    static QString helpPagePath(const QString& topic);
    // Opens help pages; tests replace it to record the request.
    static void setHelpOpener(std::function<void(const QString& path)> opener);
    // Shows the help page of a topic ("ProManView.html") through the help opener; panes
    // call it for F1 too.
    static void openHelpTopic(const QString& topic);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Before the dialog shows: each label with a mnemonic gets the control after it.
    void giveLabelsTheirControls();

    int m_templateId;
    QSize m_base;
    QString m_helpTopic = QStringLiteral("Welcome.html");
    QList<VemtoDialogControl> m_controls;
};
