#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QDialog;
class QMessageBox;
class QWidget;

// Every message box, file dialog and modal dialog of the shell goes through here, so that
// tests answer them from a script instead of blocking in a modal loop. The default backend
// shows Qt's message box, file dialogs and runs the dialog's own modal loop.
class PromptService
{
public:
    // Styles and answers with the numbers the callers and stored choices use.
    enum Style : int {
        MB_OK = 0, MB_OKCANCEL = 1, MB_ABORTRETRYIGNORE = 2, MB_YESNOCANCEL = 3, MB_YESNO = 4,
        MB_RETRYCANCEL = 5, MB_TYPEMASK = 0x0F,
        MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40,
        MB_ICONMASK = 0xF0,
    };
    enum Answer : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

    struct Button
    {
        int result;
        QString text;
    };

    struct Request
    {
        QString text;
        QString title;
        int style = 0; // only the icon bits count when buttons are given
        QList<Button> buttons;
        int helpId = 0;
        // The answer of the default button (Enter); 0: the first button's.
        int defaultResult = 0;
        // A check box under the text (empty label: none); the backend writes its state back.
        QString checkBoxLabel;
        mutable bool checkBoxChecked = false;
    };

    struct FileRequest
    {
        QString title;
        QString folder;
        QString filter; // "Name (*.a;*.b)|*.a;*.b|...||" as the callers write it
        bool multiple = false;
        bool save = false;
    };

    class Backend
    {
    public:
        virtual ~Backend() = default;
        virtual int ask(QWidget* owner, const Request& request) = 0;
        virtual QStringList chooseFiles(QWidget* owner, const FileRequest& request) = 0;
        virtual int exec(QDialog* dialog) = 0;
        // A folder (or, with showFiles, a file) chosen in a folder dialog; empty when cancelled.
        virtual QString chooseFolder(QWidget* owner, const QString& title, const QString& start, bool showFiles);
        // A colour chosen in the colour dialog, starting at colour (0xRRGGBB); false when cancelled.
        virtual bool chooseColor(QWidget* owner, unsigned& rgb);
    };

    // Replaces the backend (not owned); nullptr restores the default.
    static void setBackend(Backend* backend);
    static Backend& backend();
    // The backend that shows the real boxes and dialogs.
    static Backend& defaultBackend();

    // A message box with the standard buttons of the style.
    static int messageBox(const QString& text, int style, int helpId = 0);
    // A message box with relabelled buttons (the first is the default unless defaultResult
    // names another).
    static int messageBox(const QString& text, int iconStyle, const QList<Button>& buttons, const QString& title = {},
                          int defaultResult = 0);
    static QStringList openFileNames(const QString& folder, const QString& filter, bool multiple, const QString& title = {});
    static QString saveFileName(const QString& folder, const QString& filter, const QString& title = {});
    static QString chooseFolder(const QString& title, const QString& start, bool showFiles = false);
    static bool chooseColor(unsigned& rgb);
    // Runs a modal dialog; the dialog's result code.
    static int execDialog(QDialog* dialog);

    // The message box the default backend shows for a request (the caller owns it; each
    // button's property "result" holds its answer). It is at least as wide as its title
    // needs, so that the title bar shows the title whole. Escape answers Cancel, or No where
    // there is no Cancel, as closing the box does.
    static QMessageBox* makeMessageBox(QWidget* owner, const Request& request);

    // The standard buttons of a style, with their texts.
    static QList<Button> standardButtons(int style);
    // The answer of a box closed without a button: Cancel, else No, else the only button's.
    static int closedAnswer(const Request& request);
    // "Name (*.a)|*.a|...||" to Qt's ";;"-separated filter.
    static QString toQtFilter(const QString& filter);
};
