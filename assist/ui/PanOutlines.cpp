/*
 * Switches one pane between class, tag, Ant and JavaScript outlines. A call that shows a file,
 * document, package or class sets the mode and caption, fills the view of that mode and leaves it
 * to showModeChild() to turn the mode into child visibility. That step does nothing while the pane
 * is closed, so showEvent() runs it again when the pane opens. Each view knows the file it shows,
 * while m_outlined watches the file node so that dropGoneFile() can tell when it has gone. The
 * code-model lock guards the counted class reference and the reading of package names.
 */
#include "assist/ui/PanOutlines.h"

#include "assist/ui/OutlineEditors.h"
#include "assist/ui/OutlineHost.h"
#include "assist/ui/OutlineLabel.h"
#include "assist/ui/PanAntView.h"
#include "assist/ui/PanClassView.h"
#include "assist/ui/PanJsView.h"
#include "assist/ui/PanTagView.h"
#include "codemodel/SymbolsLockState.h"
#include "platform/MessageEvent.h"
#include "platform/MessageIds.h"
#include "project/AdmFile.h"
#include "resources/ResourceIds.h"
#include "shell/kit/ShellDocument.h"
#include "shell/kit/StringTable.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <utility>

PanOutlines::PanOutlines(const OutlineServices& services, QWidget* parent)
    : QWidget(parent), m_services(services.completed())
{
    setObjectName(QStringLiteral("PanOutlines"));
    m_classView = new PanClassView(m_services, this);
    m_tagView = new PanTagView(m_services, this);
    m_jsView = new PanJsView(m_services, this);
    m_antView = new PanAntView(m_services, this);
    m_label = new OutlineLabel(QStringLiteral("(No Outline Available)"), OutlineIds::OutlineLabel, this);
    // The tag and Ant views hand a file over to each other through ShowOutline(), so a switch
    // started inside a view also goes through the pane's mode and caption.
    m_antView->setShowTagView([this](AdmFile* file) { ShowOutline(ModeTagView, file); });
    m_tagView->setShowAntView([this](AdmFile* file) { ShowOutline(ModeAntView, file); });
    for (QWidget* child : { static_cast<QWidget*>(m_classView), static_cast<QWidget*>(m_tagView), static_cast<QWidget*>(m_jsView),
                            static_cast<QWidget*>(m_antView) })
        child->hide();
    // The visible label matches the initial ModeNone.
    m_label->show();
}

PanOutlines::~PanOutlines()
{
    // Waiting for the lock below serves messages sent meanwhile (the outline worker's
    // notices), so the views are forgotten as they go.
    delete std::exchange(m_classView, nullptr);
    delete std::exchange(m_tagView, nullptr);
    delete std::exchange(m_antView, nullptr);
    delete std::exchange(m_jsView, nullptr);
    // Members are destroyed after this body, when the local lock is already released, so the class
    // reference is dropped here by hand.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    m_shownClass = ClassInfoRef();
}

void PanOutlines::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Hidden children are sized too, so a view that becomes visible later already fills the pane.
    for (QWidget* child : { static_cast<QWidget*>(m_classView), static_cast<QWidget*>(m_tagView), static_cast<QWidget*>(m_jsView),
                            static_cast<QWidget*>(m_antView), static_cast<QWidget*>(m_label) })
        child->setGeometry(rect());
}

void PanOutlines::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The view of the mode takes the focus over; with ModeNone the pane keeps it.
    switch (m_mode) {
    case ModeClassView: m_classView->setFocus(); break;
    case ModeTagView: m_tagView->setFocus(); break;
    case ModeAntView: m_antView->setFocus(); break;
    case ModeJsView: m_jsView->setFocus(); break;
    default: break;
    }
}

void PanOutlines::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        m_services.host->showHelp(QStringLiteral("ClassView.html"));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PanOutlines::event(QEvent* event)
{
    if (MessageEvent* message = MessageEvent::from(event)) {
        if (message->message() == MessageIds::OutlineFileParsed) {
            // The outline worker's notice: wParam 1 for a script file, else a Java file.
            QWidget* view = message->wParam() ? static_cast<QWidget*>(m_jsView) : static_cast<QWidget*>(m_classView);
            if (!view) // the pane is closing
                return true;
            // The view gets an event of its own with zero parameters, since the choice between
            // script and Java is already made by picking the target. Its result (1 from PanJsView)
            // is copied back for the sender.
            MessageEvent forward(message->message(), 0, 0);
            QCoreApplication::sendEvent(view, &forward);
            message->setResult(forward.result());
            return true;
        }
    }
    return QWidget::event(event);
}

bool PanOutlines::IsOutlinePaneOpen() const
{
    return m_services.host->isPaneOpen(ShellIds::PaneOutline);
}

QString PanOutlines::captionFor(const QString& subject)
{
    const QString outline = LoadResourceString(StringIds::PaneTitleOutline);
    return subject.isEmpty() ? outline : outline + QStringLiteral(" - ") + subject;
}

void PanOutlines::setCaption(const QString& subject)
{
    m_caption = captionFor(subject);
    m_services.host->setPaneTitle(ShellIds::PaneOutline, m_caption);
}

void PanOutlines::showModeChild()
{
    // With the pane closed the children stay as they are and m_mode remembers what to show.
    if (!IsOutlinePaneOpen())
        return;
    m_classView->setVisible(m_mode == ModeClassView);
    m_tagView->setVisible(m_mode == ModeTagView);
    m_antView->setVisible(m_mode == ModeAntView);
    m_jsView->setVisible(m_mode == ModeJsView);
    m_label->setVisible(m_mode == ModeNone);
}

void PanOutlines::showEvent(QShowEvent* event)
{
    // Filled while its pane was closed (a workspace opening before its panes are laid out):
    // the view of the mode shows as the pane opens.
    QWidget::showEvent(event);
    showModeChild();
}

void PanOutlines::ShowOutline(int mode, AdmFile* file)
{
    if (!m_updatesEnabled)
        return;
    // GetOutlinedFile() asks the view of the current mode, so this test has to come before m_mode
    // changes.
    if (file == GetOutlinedFile() && mode == m_mode) {
        // The same node under a new name (the file of a renamed class) keeps its outline.
        if (file && m_caption != captionFor(file->getFileName()))
            setCaption(file->getFileName());
        return;
    }
    // Modes 1 to 4 have a view; 0 or 5, for example, clears the pane instead.
    if (mode < ModeClassView || mode > ModeJsView) {
        ShowNoOutline();
        return;
    }
    m_mode = mode;
    m_outlined = file;
    setCaption(file ? file->getFileName() : QString());
    switch (mode) {
    case ModeClassView:
        m_classView->ShowFile(file);
        break;
    case ModeTagView:
        if (m_tagView->file() != file) {
            m_tagView->setFile(file);
            m_tagView->refreshTags();
        }
        break;
    case ModeAntView:
        // The tag view is loaded behind the Ant view with the same file. A later switch to
        // ModeTagView finds the file in place and skips the refresh.
        if (m_tagView->file() != file) {
            m_tagView->setFile(file);
            m_tagView->refreshTags();
        }
        m_antView->setFile(file);
        m_antView->Reload();
        break;
    case ModeJsView:
        m_jsView->ShowFile(file);
        break;
    }
    showModeChild();
}

void PanOutlines::ShowClassViewForDocument(ShellDocument* document)
{
    if (!m_updatesEnabled || !document)
        return;
    if (document != m_classView->shownDocument()) {
        m_outlined.reset();
        if (AdmFile* file = m_services.editors->documentFileNode(document)) {
            m_outlined = file;
            m_classView->forgetShownFile();
            m_classView->ShowFile(file);
        } else {
            // A document without a file node is outlined from the document itself, and m_outlined
            // stays empty.
            m_classView->Clear();
            m_classView->setShownDocument(document);
            m_classView->RefillFromDocument(document);
        }
    }
    if (m_mode != ModeClassView) {
        m_mode = ModeClassView;
        showModeChild();
    }
    // Set on every call, also for a document already shown, so a changed title reaches the
    // caption.
    setCaption(document->title());
}

void PanOutlines::ShowPackage(const PackageInfoRef& package)
{
    m_mode = ModeClassView;
    m_outlined.reset();
    QString name;
    {
        // The name is copied out under the lock, which ends with this block; the caption and the
        // view are updated without it.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        name = package && !package->name.isNull() ? package->name.toCString() : QString();
    }
    setCaption(name.isEmpty() ? QStringLiteral("(Default Package)") : name);
    m_classView->ShowPackage(package);
    showModeChild();
}

void PanOutlines::ShowClassFileOutline(const ClassInfoRef& cls)
{
    m_mode = ModeClassView;
    m_outlined.reset();
    setCaption(QString());
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // Keeps the class alive while the tree shows it. The assignment also releases the class of an
    // earlier call, so it needs the lock.
    m_shownClass = cls;
    m_classView->Clear();
    m_classView->showTree();
    m_classView->AddSymbol(cls.get());
    // The tree is filled by now, and the widgets are shown and hidden without the lock.
    lock.unlock();
    showModeChild();
}

// Hides the views directly instead of through showModeChild(), so it takes effect with the pane
// closed too. Each view loses its file as well as its contents, or a later request for the same
// file could be taken as already shown.
void PanOutlines::ShowNoOutline()
{
    setCaption(QString());
    m_classView->Clear();
    m_classView->hide();
    m_tagView->setFile(nullptr);
    m_tagView->clearTree();
    m_tagView->hide();
    m_jsView->setFile(nullptr);
    m_jsView->clearTree();
    m_jsView->hide();
    m_antView->setFile(nullptr);
    m_antView->Clear();
    m_antView->hide();
    m_label->show();
    m_mode = ModeNone;
    m_outlined.reset();
}

void PanOutlines::dropGoneFile()
{
    if (m_outlined.expired())
        ShowNoOutline();
}

void PanOutlines::RefreshOutline()
{
    switch (m_mode) {
    case ModeClassView: break; // the class view follows the code-model changes
    case ModeTagView: m_tagView->refreshTags(); break;
    case ModeAntView: m_antView->Reload(); break;
    case ModeJsView: m_jsView->Refresh(); break;
    default: ShowNoOutline(); break;
    }
}

// Answers from the view of the mode, not from m_outlined, and gives null for ModeNone.
AdmFile* PanOutlines::GetOutlinedFile() const
{
    switch (m_mode) {
    case ModeClassView: return m_classView->shownFile();
    case ModeTagView: return m_tagView->file();
    case ModeAntView: return m_antView->file();
    case ModeJsView: return m_jsView->file();
    default: return nullptr;
    }
}

PackageInfoRef PanOutlines::GetShownPackage() const
{
    return m_mode == ModeClassView ? m_classView->shownPackage() : PackageInfoRef();
}

void PanOutlines::SelectSymbolInClassView(LSymbol* symbol)
{
    // One lock spans the search and the selection, so no other thread can change the model between
    // them.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    m_classView->SelectItem(m_classView->FindSymbolItem(symbol));
}

// Changes go to the class view whatever the mode is, also while it is hidden. Like the two methods
// below, this takes no lock of its own.
void PanOutlines::OnSymbolRemoved(LSymbol* symbol)
{
    m_classView->RemoveSymbol(symbol);
}

void PanOutlines::OnSymbolAdded(LSymbol* symbol)
{
    m_classView->AddSymbol(symbol);
}

void PanOutlines::OnSymbolChanged(LSymbol* symbol)
{
    m_classView->UpdateSymbol(symbol);
}
