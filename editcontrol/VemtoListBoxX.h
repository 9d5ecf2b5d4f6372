#pragma once

#include <QFont>
#include <QFrame>
#include <QPixmap>

#include <functional>
#include <map>

class QListWidget;
class QListWidgetItem;

// The two-column completion list box: the name on the left in the normal font, the last "-"
// piece of the type on the right in bold, the item's picture in a column before them, odd rows
// tinted 0xF0FFF0; a sizing border whose use is reported through the resize action.
class VemtoListBoxX : public QFrame
{
    Q_OBJECT

public:
    static constexpr QRgb OddRowColour = 0xF0FFF0;
    static constexpr int BorderWidth = 4;

    explicit VemtoListBoxX(QWidget* parent = nullptr);
    ~VemtoListBoxX() override;

    void SetFont(const QFont& font);
    void SetVisibleRows(int rows) { m_visibleRows = rows > 0 ? rows : 5; }
    int GetVisibleRows() const { return m_visibleRows; }
    void SetAverageCharWidth(int width) { m_averageCharWidth = width; }
    void SetMaxWidthInChars(int chars) { m_maxWidthChars = chars; }
    // Outer size the list asks for.
    QSize GetDesiredRect() const;
    // Distance from the list's left edge to the start of an item's text.
    int CaretFromEdge() const;
    void Clear();
    // Entries of the list text split at the separator; each cut at its last type separator.
    void SetList(const QByteArray& list, char separator, char typeSeparator);
    int Length() const;
    void Select(int index);
    int GetSelection() const;
    // The item's text without its picture number.
    QByteArray GetValue(int index) const;
    int imageOf(int index) const;
    void RegisterImage(int type, const QPixmap& image);
    void ClearRegisteredImages();
    void SetResizeAction(std::function<void(int width, int height)> action) { m_resizeAction = std::move(action); }
    void SetDoubleClickAction(std::function<void()> action) { m_doubleClickAction = std::move(action); }
    // Called when the user picks an item with the mouse.
    void SetPickAction(std::function<void()> action) { m_pickAction = std::move(action); }
    void SetTopIndex(int index);
    int GetTopIndex() const;
    int itemHeight() const;
    QListWidget* list() const { return m_list; }
    const QFont& boldFont() const { return m_bold; }
    const std::map<int, QPixmap>& images() const { return m_images; }
    int imageColumnWidth() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AppendListItem(const QByteArray& text, int image);
    int MinClientWidth() const;
    QSize MinTrackSize() const;
    void ResizeToCursor(const QPoint& global);
    void track(const QByteArray& text);

    QListWidget* m_list;
    QFont m_normal;
    QFont m_bold;
    int m_visibleRows = 5;
    int m_averageCharWidth = 8;
    int m_maxWidthChars = 0;
    std::map<int, QPixmap> m_images;
    // Longest whole text, name part and type part (by length in characters).
    int m_longestIndex = -1, m_longestNameIndex = -1, m_longestTypeIndex = -1;
    qsizetype m_longest = 0, m_longestName = 0, m_longestType = 0;
    std::function<void(int, int)> m_resizeAction;
    std::function<void()> m_doubleClickAction;
    std::function<void()> m_pickAction;
    // Resizing by the border: which edges and the drag offset.
    bool m_resizing = false;
    Qt::Edges m_edges;
    QPoint m_dragOffset;
};
