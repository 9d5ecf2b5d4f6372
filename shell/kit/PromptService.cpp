/*
 * Turns the shell's questions, file choices and modal dialogs into calls on one replaceable
 * backend. The static helpers fill a Request or FileRequest and pass it to backend(), which is the
 * installed backend or else the default one. The default backend builds a real box with
 * makeMessageBox, runs it and reads the answer from the clicked button. closedAnswer settles what
 * a box means when it goes without a button, both for the Escape button and for the returned
 * result.
 */
#include "shell/kit/PromptService.h"

#include "shell/kit/TypingGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>
#include <memory>

namespace {

// Each button carries its answer in this property, because exec() of a message box with custom
// buttons returns no usable result code.
const char* const ResultProperty = "result";

// Room of the title bar beside its text: the window's icon and its buttons.
constexpr int TitleBarChrome = 160;

class DefaultBackend : public PromptService::Backend
{
public:
    int ask(QWidget* owner, const PromptService::Request& r) override
    {
        // The static helpers pass no owner, so the active window becomes the parent and the box
        // opens over it.
        if (!owner)
            owner = QApplication::activeWindow();
        std::unique_ptr<QMessageBox> made(PromptService::makeMessageBox(owner, r));
        QMessageBox& box = *made;
        QCheckBox* check = box.checkBox();
        {
            // A box can open while the user types (a posted question, a timer's save): the
            // keys meant for the text never answer it.
            const TypingGuard guard(&box);
            box.exec();
        }
        // The state is written back however the box was left, Cancel included, so callers should
        // look at the answer first.
        if (check)
            r.checkBoxChecked = check->isChecked();
        if (QAbstractButton* clicked = box.clickedButton(); clicked && clicked->property(ResultProperty).isValid())
            return clicked->property(ResultProperty).toInt();
        return PromptService::closedAnswer(r);
    }

    QStringList chooseFiles(QWidget* owner, const PromptService::FileRequest& r) override
    {
        if (!owner)
            owner = QApplication::activeWindow();
        const QString filter = PromptService::toQtFilter(r.filter);
        if (r.save) {
            const QString f = QFileDialog::getSaveFileName(owner, r.title, r.folder, filter);
            // A cancelled dialog gives an empty list, not a list holding one empty name; callers
            // test isEmpty().
            return f.isEmpty() ? QStringList() : QStringList{ f };
        }
        if (r.multiple)
            return QFileDialog::getOpenFileNames(owner, r.title, r.folder, filter);
        const QString f = QFileDialog::getOpenFileName(owner, r.title, r.folder, filter);
        return f.isEmpty() ? QStringList() : QStringList{ f };
    }

    int exec(QDialog* dialog) override { return dialog->exec(); }
};

DefaultBackend g_default;
// Null means g_default. The pointer is not owned, so whoever installs a backend has to reset it
// before destroying that backend.
PromptService::Backend* g_backend = nullptr;

} // namespace

QMessageBox* PromptService::makeMessageBox(QWidget* owner, const Request& r)
{
    auto* box = new QMessageBox(owner);
    box->setText(r.text);
    box->setWindowTitle(r.title.isEmpty() ? QApplication::applicationName() : r.title);
    // The icon bits are compared as a whole value, not tested singly: MB_ICONERROR |
    // MB_ICONQUESTION is 0x30 and would read as MB_ICONWARNING.
    switch (r.style & MB_ICONMASK) {
    case MB_ICONERROR: box->setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box->setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box->setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box->setIcon(QMessageBox::Information); break;
    default: break;
    }
    const int closed = closedAnswer(r);
    // A defaultResult of 0, or one that no button has, falls back to the first button.
    const bool namedDefault = std::any_of(r.buttons.cbegin(), r.buttons.cend(), [&](const Button& b) { return b.result == r.defaultResult; });
    for (int i = 0; i < r.buttons.size(); ++i) {
        const Button& b = r.buttons.at(i);
        const auto role = (b.result == IDCANCEL) ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        QPushButton* button = box->addButton(b.text, role);
        button->setProperty(ResultProperty, b.result);
        if (namedDefault ? b.result == r.defaultResult : i == 0)
            box->setDefaultButton(button);
        // Abort, Retry, Ignore has neither Cancel nor No, so it gets no Escape button here and the
        // user has to pick one of the three.
        if (b.result == closed && (closed == IDCANCEL || closed == IDNO || r.buttons.size() == 1))
            box->setEscapeButton(button);
    }
    if (!r.checkBoxLabel.isEmpty()) {
        auto* check = new QCheckBox(r.checkBoxLabel, box);
        check->setChecked(r.checkBoxChecked);
        box->setCheckBox(check);
    }
    // A message box sizes itself to its text: a short text would cut the title. A row of
    // the title's width under the rest keeps it whole.
    QFont titleFont = box->font();
    // Measured in bold so that a title bar drawn in a bold font still has room; a title 200 pixels
    // wide asks for a row of 360.
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + TitleBarChrome;
    // Added after the buttons and the check box so that rowCount() puts the row below them. If the
    // box's layout is not a grid, the box merely keeps its own width.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    return box;
}

void PromptService::setBackend(Backend* backend)
{
    g_backend = backend;
}

PromptService::Backend& PromptService::backend()
{
    // Looked up again for each prompt, so a backend set between two prompts serves the second.
    return g_backend ? *g_backend : g_default;
}

QList<PromptService::Button> PromptService::standardButtons(int style)
{
    // The icon bits are masked off first: MB_YESNO | MB_ICONWARNING is 0x34, which leaves 4. A
    // type not listed here gets a lone OK.
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return { { IDOK, QStringLiteral("OK") }, { IDCANCEL, QStringLiteral("Cancel") } };
    case MB_ABORTRETRYIGNORE:
        return { { IDABORT, QStringLiteral("&Abort") }, { IDRETRY, QStringLiteral("&Retry") }, { IDIGNORE, QStringLiteral("&Ignore") } };
    case MB_YESNOCANCEL:
        return { { IDYES, QStringLiteral("&Yes") }, { IDNO, QStringLiteral("&No") }, { IDCANCEL, QStringLiteral("Cancel") } };
    case MB_YESNO: return { { IDYES, QStringLiteral("&Yes") }, { IDNO, QStringLiteral("&No") } };
    case MB_RETRYCANCEL: return { { IDRETRY, QStringLiteral("&Retry") }, { IDCANCEL, QStringLiteral("Cancel") } };
    default: return { { IDOK, QStringLiteral("OK") } };
    }
}

int PromptService::closedAnswer(const Request& r)
{
    // The outer loop runs over the answers, so Cancel wins over No wherever the two stand in the
    // button list.
    for (int wanted : { int(IDCANCEL), int(IDNO) })
        for (const auto& b : r.buttons)
            if (b.result == wanted)
                return b.result;
    if (r.buttons.isEmpty())
        return IDOK;
    // With several buttons and neither Cancel nor No the last one counts: Abort, Retry, Ignore
    // gives IDIGNORE.
    return r.buttons.size() == 1 ? r.buttons.first().result : r.buttons.last().result;
}

PromptService::Backend& PromptService::defaultBackend()
{
    return g_default;
}

int PromptService::messageBox(const QString& text, int style, int helpId)
{
    Request r;
    r.text = text;
    r.style = style;
    r.buttons = standardButtons(style);
    r.helpId = helpId;
    return backend().ask(nullptr, r);
}

int PromptService::messageBox(const QString& text, int iconStyle, const QList<Button>& buttons, const QString& title,
                              int defaultResult)
{
    Request r;
    r.defaultResult = defaultResult;
    r.text = text;
    r.title = title;
    r.style = iconStyle;
    r.buttons = buttons;
    return backend().ask(nullptr, r);
}

QStringList PromptService::openFileNames(const QString& folder, const QString& filter, bool multiple, const QString& title)
{
    FileRequest r;
    r.title = title;
    r.folder = folder;
    r.filter = filter;
    r.multiple = multiple;
    return backend().chooseFiles(nullptr, r);
}

QString PromptService::saveFileName(const QString& folder, const QString& filter, const QString& title)
{
    FileRequest r;
    r.title = title;
    r.folder = folder;
    r.filter = filter;
    r.save = true;
    const QStringList files = backend().chooseFiles(nullptr, r);
    return files.isEmpty() ? QString() : files.first();
}

int PromptService::execDialog(QDialog* dialog)
{
    return backend().exec(dialog);
}

QString PromptService::toQtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts come in pairs of name and patterns. "Text Files (*.cws,*.cpj)|*.cws;*.cpj||" splits
    // into four parts; the first pair gives "Text Files (*.cws *.cpj)" and the empty third part
    // ends the loop.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts.at(i).isEmpty())
            break;
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The callers' names often carry their own pattern list ("Text Files (*.cws,*.cpj)");
        // Qt's form has it once, from the pattern part.
        QString name = parts.at(i).trimmed();
        if (name.endsWith(QLatin1Char(')'))) {
            // The last opening bracket is taken, so an earlier one stays in the name: "Files (old)
            // (*.a)" becomes "Files (old)".
            const qsizetype open = name.lastIndexOf(QLatin1Char('('));
            if (open >= 0)
                name = name.left(open).trimmed();
        }
        out << (name.isEmpty() ? QString() : name + QLatin1Char(' ')) + QLatin1Char('(') + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

// Not pure virtual: a backend that does not override it shows Qt's real folder dialog.
QString PromptService::Backend::chooseFolder(QWidget* owner, const QString& title, const QString& start, bool showFiles)
{
    QFileDialog dialog(owner, title, start);
    // AnyFile also accepts a name that does not exist yet, so the returned path is no proof of a
    // file.
    dialog.setFileMode(showFiles ? QFileDialog::AnyFile : QFileDialog::Directory);
    if (!showFiles)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool PromptService::Backend::chooseColor(QWidget* owner, unsigned& rgb)
{
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(rgb), owner);
    if (!chosen.isValid())
        return false;
    // rgb() sets the top byte to full alpha; the mask brings 0xFFFF8000 back to 0xFF8000. On
    // cancel rgb keeps the caller's value.
    rgb = chosen.rgb() & 0xFFFFFFu;
    return true;
}

bool PromptService::chooseColor(unsigned& rgb)
{
    return backend().chooseColor(nullptr, rgb);
}

QString PromptService::chooseFolder(const QString& title, const QString& start, bool showFiles)
{
    return backend().chooseFolder(nullptr, title, start, showFiles);
}
