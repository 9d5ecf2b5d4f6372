/*
 * Fills a one-column list with the frames of a stopped thread and, on a double click, moves the
 * editors, the Locals pane and the Watch pane to the chosen frame. The rows hold bare frame
 * pointers that the pane does not own, so they must be cleared before those frames are deleted.
 * The first row added is marked as current without opening anything. showFrame later moves that
 * mark, together with the remembered file whose execution marker has to be cleared on the next
 * switch.
 */
#include "rundebug/ui/PanCallStack.h"

#include "project/AdmFile.h"
#include "project/AdmJspProject.h"
#include "project/AdmProject.h"
#include "rundebug/jdwp/Method.h"
#include "rundebug/jdwp/StackFrame.h"
#include "rundebug/jdwp/Type.h"
#include "rundebug/session/DebugRoles.h"
#include "rundebug/ui/CTreeGridCtrl.h"
#include "rundebug/ui/PanLocal.h"
#include "rundebug/ui/PanWatch.h"

#include <QHeaderView>
#include <QPainter>
#include <QVBoxLayout>

#include "resources/ResourceIds.h"

namespace {

enum { FrameRole = Qt::UserRole + 1, ImageRole };

// For a row that is not current the icon is still a transparent 16x16 image, which keeps the text
// of the rows aligned.
QIcon frameImage(bool current)
{
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    if (current) {
        QPainter p(&pix);
        p.setBrush(QColor(0xff, 0xcc, 0x00));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon({QPoint(3, 3), QPoint(13, 8), QPoint(3, 13)}));
    }
    return QIcon(pix);
}

jdwp::StackFrame* frameOf(QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<jdwp::StackFrame*>(item->data(0, FrameRole).value<quintptr>()) : nullptr;
}

} // namespace

PanCallStack::PanCallStack(DebugPaneContext context, PanLocal* locals, PanWatch* watch, QWidget* parent)
    : QWidget(parent), context_(std::move(context)), locals_(locals), watch_(watch),
      grid_(new CTreeGridCtrl({QStringLiteral("Name")}, this))
{
    setObjectName(QStringLiteral("PanCallStack"));
    grid_->setRootIsDecorated(false);
    grid_->setColumnWidth(0, 750);
    grid_->header()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    connect(grid_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { showFrame(grid_->indexOfTopLevelItem(item)); });
}

QString PanCallStack::frameText(jdwp::StackFrame* frame)
{
    jdwp::Location* loc = frame ? frame->location() : nullptr;
    if (!loc || !loc->method() || !loc->method()->declaringType())
        return QString();
    return loc->method()->declaringType()->sourceName() + QStringLiteral(": ") + frame->methodText()
           + QStringLiteral(" Line ") + QString::number(loc->lineNumber());
}

void PanCallStack::clearFrames()
{
    grid_->clear();
    current_ = -1;
}

void PanCallStack::addFrame(jdwp::StackFrame* frame)
{
    auto* item = new QTreeWidgetItem(grid_);
    item->setText(0, frameText(frame));
    item->setToolTip(0, item->text(0));
    item->setData(0, FrameRole, QVariant::fromValue(quintptr(frame)));
    // The item's constructor has already put it into the grid, so a count of 1 means this is the
    // top frame.
    const bool first = grid_->topLevelItemCount() == 1;
    item->setData(0, ImageRole, first ? 1 : 0);
    item->setIcon(0, frameImage(first));
    if (first) {
        current_ = 0;
        markedFile_ = sourceOf(frame, nullptr);
    }
}

int PanCallStack::rowCount() const
{
    return grid_->topLevelItemCount();
}

QString PanCallStack::rowText(int row) const
{
    QTreeWidgetItem* item = grid_->topLevelItem(row);
    return item ? item->text(0) : QString();
}

// Gives the path of the frame's source, or an empty string when there is no location, method, type
// or active project; in that case sourceName is left untouched.
QString PanCallStack::sourceOf(jdwp::StackFrame* frame, QString* sourceName) const
{
    jdwp::Location* loc = frame ? frame->location() : nullptr;
    AdmProject* project = context_.activeProject();
    if (!loc || !loc->method() || !loc->method()->declaringType() || !project)
        return QString();
    jdwp::ReferenceType* type = loc->method()->declaringType();
    QString name = type->sourceName();
    QString signature = type->signature();
    if (name.endsWith(QLatin1String("_jsp.java"))) {
        // The suffix _jsp.java has 9 characters, so index_jsp.java becomes index.jsp.
        name = name.left(name.size() - 9) + QStringLiteral(".jsp");
        if (auto* web = dynamic_cast<AdmJspProject*>(project))
            if (AdmFile* page = web->findPageOfServlet(signature)) {
                if (sourceName)
                    *sourceName = page->getFileName();
                return page->getPath();
            }
        // Without a page from the servlet lookup the search goes by signature: the 15 characters
        // after the first are dropped, and my_0020page becomes my page.
        signature.remove(1, 15);
        signature.replace(QLatin1String("_0020"), QLatin1String(" "));
    }
    if (sourceName)
        *sourceName = name;
    return project->findSourceForLocation(signature, name);
}

void PanCallStack::setCurrent(int row)
{
    for (int i = 0; i < grid_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = grid_->topLevelItem(i);
        item->setData(0, ImageRole, i == row ? 1 : 0);
        item->setIcon(0, frameImage(i == row));
    }
    current_ = row;
}

void PanCallStack::showFrame(int row)
{
    jdwp::StackFrame* frame = frameOf(grid_->topLevelItem(row));
    if (!frame)
        return;
    QString sourceName;
    const QString path = sourceOf(frame, &sourceName);
    if (path.isEmpty()) {
        context_.message(QStringLiteral("Source file: %1 not found.").arg(sourceName));
        return;
    }
    // The old marker has to go before markedFile_ is overwritten, as that path is what leads back
    // to the editor showing it.
    if (context_.editors) {
        if (DebugEditorView* old = context_.editors->findEditor(markedFile_))
            old->ClearExecutionMarkers();
    }
    setCurrent(row);
    markedFile_ = path;
    if (context_.editors) {
        int line = frame->location()->lineNumber();
        if (sourceName.endsWith(QLatin1String(".jsp"))) {
            // A servlet frame shows its page at the page line its line map gives.
            AdmFile* node = context_.activeProject() ? context_.activeProject()->findSourceFile(path) : nullptr;
            // Without a line mapping the line becomes -1, so the page still opens but no execution
            // line is drawn.
            line = node && node->loadJspLineMapping() ? node->getJspLine(line) : -1;
        }
        DebugEditorView* view = context_.editors->openEditor(path);
        if (view && line > 0)
            view->ShowExecutionLine(line - 1);
    }
    // For another frame the old nodes are cleared first, then the new ones are built, and the
    // watches are refreshed last, once the new locals are in place.
    if (locals_->frame() != frame) {
        locals_->clearLocals();
        locals_->showLocals(frame);
        watch_->refreshWatches();
    }
    context_.showPane(ShellIds::PaneLocals);
}
