/*
 * Shows a popup list of entries, each with a name, a type and a picture. SetList() cuts a packed
 * text into rows, and track() remembers which rows hold the longest parts, so that
 * GetDesiredRect() measures a few texts instead of all. ItemDelegate paints from the data kept in
 * each row and asks the box for fonts, pictures and row height. The box decides its own size, and
 * dragging its right or bottom border resizes it and reports the new size to m_resizeAction.
 */
#include "editcontrol/VemtoListBoxX.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

constexpr int TextInsetX = 2;
constexpr int TextInsetY = 0;
constexpr int ImageInsetX = 1;
constexpr int ImageInsetY = 0;
constexpr int ItemInsetX = 0;
constexpr int MinimumWidth = 100;
// Qt::UserRole holds the whole text of a row, and this role the number of its picture, or -1 when
// the entry names none.
constexpr int ImageRole = Qt::UserRole + 1;

// Name (up to the first tab) and the type's pieces (cut at "-").
QByteArray namePart(const QByteArray& text)
{
    const qsizetype tab = text.indexOf('\t');
    return tab < 0 ? text : text.left(tab);
}
// The type ends at a second tab: "a\tb\tc" gives "b". Without a tab there is no type.
QByteArray typePart(const QByteArray& text)
{
    const qsizetype tab = text.indexOf('\t');
    if (tab < 0)
        return {};
    QByteArray type = text.mid(tab + 1);
    const qsizetype second = type.indexOf('\t');
    return second < 0 ? type : type.left(second);
}
// Only the piece after the last "-" is drawn: "size\tint-long" shows "long".
QByteArray shownType(const QByteArray& text)
{
    const QByteArray type = typePart(text);
    const qsizetype dash = type.lastIndexOf('-');
    return dash < 0 ? type : type.mid(dash + 1);
}

// Draws an item: tinted odd rows, the picture, the name and the bold type.
class ItemDelegate : public QStyledItemDelegate
{
public:
    explicit ItemDelegate(VemtoListBoxX& box) : QStyledItemDelegate(&box), m_box(box) {}

    // Only the height counts, as the width of a row follows that of the list.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(0, m_box.itemHeight()); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect item = option.rect;
        const QColor row = index.row() % 2 ? QColor(VemtoListBoxX::OddRowColour) : option.palette.color(QPalette::Base);
        painter->fillRect(item, row);
        // The picture column stays outside the text area, so the selection colour does not run
        // under the picture.
        QRect textRect = item.adjusted(m_box.imageColumnWidth(), 0, 0, 0);
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(textRect, option.palette.color(QPalette::Highlight));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QByteArray text = index.data(Qt::UserRole).toByteArray();
        const QString name = QString::fromUtf8(namePart(text));
        const QString type = QString::fromUtf8(shownType(text));
        const QRect inner = textRect.adjusted(TextInsetX, TextInsetY, -TextInsetX, -TextInsetY);
        const QFontMetrics boldMetrics(m_box.boldFont());
        // The type takes its room first and the name is shortened to what is left: with 120 pixels
        // and a type of 50, the name gets 70.
        const int typeWidth = std::min(boldMetrics.horizontalAdvance(type), inner.width());
        painter->setFont(m_box.boldFont());
        // QRect::right() is the last pixel inside, hence the + 1: from 10 with a width of 100 it
        // is 109, and a type of 30 starts at 80.
        painter->drawText(QRect(inner.right() - typeWidth + 1, inner.top(), typeWidth, inner.height()), Qt::AlignRight | Qt::AlignVCenter,
            boldMetrics.elidedText(type, Qt::ElideRight, typeWidth));
        painter->setFont(m_box.font());
        const QRect nameRect(inner.left(), inner.top(), std::max(0, inner.width() - typeWidth), inner.height());
        painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(m_box.font()).elidedText(name, Qt::ElideRight, nameRect.width()));
        if (selected) {
            painter->setPen(QPen(option.palette.color(QPalette::HighlightedText), 1, Qt::DotLine));
            // A one-pixel outline is drawn one pixel past the rectangle's width and height, so
            // both are reduced to keep it inside the row.
            painter->drawRect(textRect.adjusted(0, 0, -1, -1));
        }
        // A number without a registered picture leaves the column blank.
        const auto image = m_box.images().find(index.data(ImageRole).toInt());
        if (image != m_box.images().end())
            painter->drawPixmap(QPoint(item.left() + ImageInsetX, item.top() + ImageInsetY), image->second);
    }

private:
    VemtoListBoxX& m_box;
};

} // namespace

VemtoListBoxX::VemtoListBoxX(QWidget* parent) : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("VemtoListBoxX"));
    // Together with the list's NoFocus policy this leaves the keyboard focus where it was when the
    // box appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setCursor(Qt::ArrowCursor);
    setMouseTracking(true);
    auto* layout = new QHBoxLayout(this);
    // The margin keeps the list off the border, so mouse presses there reach the box and can start
    // a resize.
    layout->setContentsMargins(BorderWidth, BorderWidth, BorderWidth, BorderWidth);
    m_list = new QListWidget(this);
    m_list->setFrameStyle(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setFocusPolicy(Qt::NoFocus);
    // The view does not take ownership of a delegate; this one is freed with the box, its parent.
    m_list->setItemDelegate(new ItemDelegate(*this));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list's size is the box's business (its desired rectangle or a fixed height).
    m_list->setMinimumSize(0, 0);
    m_list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemPressed, this, [this](QListWidgetItem*) {
        if (m_pickAction)
            m_pickAction();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        if (m_doubleClickAction)
            m_doubleClickAction();
    });
    // Comes after the list is created, because SetFont() passes the font on to it.
    SetFont(font());
}

VemtoListBoxX::~VemtoListBoxX() = default;

void VemtoListBoxX::SetFont(const QFont& font)
{
    m_normal = font;
    m_bold = font;
    // Types are drawn and measured in this bold copy, so it has to change together with the normal
    // font.
    m_bold.setWeight(QFont::Bold);
    setFont(m_normal);
    m_list->setFont(m_normal);
    m_averageCharWidth = QFontMetrics(m_normal).averageCharWidth();
}

// The widest picture with an inset on both sides: 16 pixels give 18. Without pictures the column
// vanishes and names start at the left.
int VemtoListBoxX::imageColumnWidth() const
{
    if (m_images.empty())
        return ItemInsetX;
    int width = 0;
    for (const auto& [type, image] : m_images)
        width = std::max(width, image.width());
    return width + 2 * ImageInsetX + ItemInsetX;
}

// All rows share this height, which setUniformItemSizes() relies on. It fits the taller of a text
// line and the tallest picture.
int VemtoListBoxX::itemHeight() const
{
    int imageHeight = 0;
    for (const auto& [type, image] : m_images)
        imageHeight = std::max(imageHeight, image.height());
    return std::max(QFontMetrics(m_normal).height() + 2 * TextInsetY, imageHeight + 2 * ImageInsetY);
}

// The distance from the box's left edge to the first letter of a name; with pictures 16 wide it is
// BorderWidth + 20.
int VemtoListBoxX::CaretFromEdge() const { return BorderWidth + imageColumnWidth() + TextInsetX; }

void VemtoListBoxX::Clear()
{
    m_list->clear();
    // The records go with the rows; old indexes would make GetDesiredRect() measure the wrong
    // entries.
    m_longestIndex = m_longestNameIndex = m_longestTypeIndex = -1;
    m_longest = m_longestName = m_longestType = 0;
}

void VemtoListBoxX::track(const QByteArray& text)
{
    // The row has to be in the list already, as the last index is taken for it. Lengths are in
    // characters, and of equally long texts the first stays on record.
    const int index = m_list->count() - 1;
    const QString whole = QString::fromUtf8(text);
    if (whole.size() > m_longest) {
        m_longest = whole.size();
        m_longestIndex = index;
    }
    const qsizetype name = QString::fromUtf8(namePart(text)).size();
    if (name > m_longestName) {
        m_longestName = name;
        m_longestNameIndex = index;
    }
    // The first "-" piece counts for the longest type of a list.
    const QByteArray type = typePart(text);
    const qsizetype dash = type.indexOf('-');
    const qsizetype firstPiece = QString::fromUtf8(dash < 0 ? type : type.left(dash)).size();
    if (firstPiece > m_longestType) {
        m_longestType = firstPiece;
        m_longestTypeIndex = index;
    }
}

void VemtoListBoxX::AppendListItem(const QByteArray& text, int image)
{
    // Passing the list to the constructor appends the row, which track() below depends on.
    auto* item = new QListWidgetItem(m_list);
    item->setData(Qt::UserRole, text);
    item->setData(ImageRole, image);
    track(text);
}

void VemtoListBoxX::SetList(const QByteArray& list, char separator, char typeSeparator)
{
    setUpdatesEnabled(false);
    Clear();
    for (const QByteArray& entry : list.split(separator)) {
        // Empty pieces are skipped, so a separator at the end adds no blank row.
        if (entry.isEmpty())
            continue;
        // The cut is at the last type separator; earlier ones stay in the text. With ';' and '?'
        // as separators, "foo?12;bar" gives "foo" with picture 12 and "bar" with -1.
        const qsizetype cut = entry.lastIndexOf(typeSeparator);
        int image = -1;
        QByteArray text = entry;
        if (cut >= 0) {
            // Every character after the separator counts as a digit.
            image = 0;
            for (char c : entry.mid(cut + 1))
                image = image * 10 + (c - '0');
            text = entry.left(cut);
        }
        AppendListItem(text, image);
    }
    setUpdatesEnabled(true);
    update();
}

int VemtoListBoxX::Length() const { return m_list->count(); }

void VemtoListBoxX::Select(int index)
{
    // An index outside the list, such as -1, removes the selection.
    if (index < 0 || index >= m_list->count()) {
        m_list->setCurrentRow(-1);
        m_list->clearSelection();
        return;
    }
    m_list->setCurrentRow(index);
    m_list->scrollToItem(m_list->item(index));
}

int VemtoListBoxX::GetSelection() const
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

// An index without a row gives an empty text; GetDesiredRect() relies on this for an empty list,
// whose record indexes are -1.
QByteArray VemtoListBoxX::GetValue(int index) const
{
    const QListWidgetItem* item = m_list->item(index);
    return item ? item->data(Qt::UserRole).toByteArray() : QByteArray();
}

int VemtoListBoxX::imageOf(int index) const
{
    const QListWidgetItem* item = m_list->item(index);
    return item ? item->data(ImageRole).toInt() : -1;
}

void VemtoListBoxX::RegisterImage(int type, const QPixmap& image)
{
    m_images[type] = image;
    // A new picture can change itemHeight(), so the rows are laid out again.
    m_list->doItemsLayout();
}

void VemtoListBoxX::ClearRegisteredImages()
{
    m_images.clear();
    m_list->doItemsLayout();
}

void VemtoListBoxX::SetTopIndex(int index)
{
    setUpdatesEnabled(false);
    // The row number serves as the scroll bar's value, which fits a list that scrolls by whole
    // items.
    m_list->verticalScrollBar()->setValue(std::max(0, index));
    setUpdatesEnabled(true);
    m_list->viewport()->update();
}

int VemtoListBoxX::GetTopIndex() const
{
    const QListWidgetItem* top = m_list->itemAt(0, 0);
    return top ? m_list->row(top) : 0;
}

int VemtoListBoxX::MinClientWidth() const
{
    const QScreen* screen = QApplication::primaryScreen();
    const int third = screen ? screen->availableGeometry().width() / 3 : 400;
    // Five characters more than the longest entry, but no more than a third of the screen: 20
    // characters of 7 pixels give 175.
    return std::min(third, m_averageCharWidth * static_cast<int>(m_longest + 5));
}

QSize VemtoListBoxX::MinTrackSize() const
{
    return QSize(MinClientWidth() + 2 * BorderWidth, itemHeight() + 2 * BorderWidth);
}

QSize VemtoListBoxX::GetDesiredRect() const
{
    const int count = m_list->count();
    // An empty list gets the full number of rows, a short one just its own, and a long one is cut
    // to m_visibleRows and scrolls.
    const int rows = count == 0 || count > m_visibleRows ? m_visibleRows : count;
    const int height = rows * itemHeight();
    // Measure the longest name with the longest type, or the longest whole item when that is shorter.
    QByteArray name = GetValue(m_longestNameIndex);
    QByteArray type = GetValue(m_longestTypeIndex);
    name = namePart(name);
    type = typePart(type);
    const QByteArray longest = GetValue(m_longestIndex);
    // The longest name and type may sit in different rows. For "ab\tinteger" and "abcdef\tint"
    // they add up to 6 + 7 = 13, but the longest entry on record, the first, has only 2 + 7 = 9,
    // so that one is measured.
    if (QString::fromUtf8(namePart(longest)).size() + QString::fromUtf8(typePart(longest)).size()
        < QString::fromUtf8(name).size() + QString::fromUtf8(type).size()) {
        name = namePart(longest);
        type = typePart(longest);
    }
    const int textWidth = QFontMetrics(m_normal).horizontalAdvance(QString::fromUtf8(name))
        + QFontMetrics(m_bold).horizontalAdvance(QString::fromUtf8(type)) + 2 * TextInsetX;
    int imageWidth = 0;
    for (const auto& [t, image] : m_images)
        imageWidth = std::max(imageWidth, image.width());
    int width = std::max(MinClientWidth(), textWidth) + imageWidth + 2 * imageColumnWidth();
    if (m_maxWidthChars > 0)
        width = std::min(width, m_maxWidthChars * m_averageCharWidth);
    // Applied after the limit in characters, so the minimum wins: 10 characters of 7 pixels would
    // give 70, and the box still gets 100.
    width = std::max(width, MinimumWidth);
    // Room for the scroll bar is added last, on top of any limit, and only when some rows do not
    // fit.
    return QSize(width + 2 * BorderWidth + m_list->verticalScrollBar()->sizeHint().width() * (count > rows ? 1 : 0),
        height + 2 * BorderWidth);
}

void VemtoListBoxX::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Both edges are set when the press is in the bottom right corner, and the drag then changes
    // width and height together.
    m_edges = {};
    if (at.x() >= width() - BorderWidth)
        m_edges |= Qt::RightEdge;
    if (at.y() >= height() - BorderWidth)
        m_edges |= Qt::BottomEdge;
    if (m_edges && event->button() == Qt::LeftButton) {
        m_resizing = true;
        // Keeps the gap between pointer and corner so the box does not jump: pressed at 198 of
        // 200, the gap is 2, and moving to 218 gives a width of 220.
        m_dragOffset = QPoint(width(), height()) - at;
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void VemtoListBoxX::mouseMoveEvent(QMouseEvent* event)
{
    if (m_resizing) {
        ResizeToCursor(event->globalPosition().toPoint());
        return;
    }
    QFrame::mouseMoveEvent(event);
}

void VemtoListBoxX::mouseReleaseEvent(QMouseEvent* event)
{
    m_resizing = false;
    QFrame::mouseReleaseEvent(event);
}

void VemtoListBoxX::ResizeToCursor(const QPoint& global)
{
    const QPoint local = mapFromGlobal(global) + m_dragOffset;
    QSize size = this->size();
    if (m_edges & Qt::RightEdge)
        size.setWidth(local.x());
    if (m_edges & Qt::BottomEdge)
        size.setHeight(local.y());
    const QSize minimum = MinTrackSize();
    size = size.expandedTo(minimum);
    // The screen limit comes after the minimum and wins if the two conflict.
    if (const QScreen* screen = QApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
}

void VemtoListBoxX::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Only a drag by the user is reported, not a resize() from the program; a width or height of 0
    // is not passed on either.
    if (m_resizing && m_resizeAction && width() && height())
        m_resizeAction(width(), height());
}
