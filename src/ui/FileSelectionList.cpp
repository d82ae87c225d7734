#include "ui/FileSelectionList.h"

#include "ui/ModalManageableRow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
constexpr int kRowGap = 8;
constexpr int kListHeight = 280;

QRect rowRect(const QRect& cell)
{
    return cell.adjusted(0, kRowGap / 2, 0, -kRowGap / 2);
}
} // namespace

void FileSelectionListModel::setRows(QList<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void FileSelectionListModel::setSelectedPath(const std::optional<QString>& path)
{
    const std::optional<QString> previous = m_selected;
    m_selected = path;
    for (const auto& changed : {previous, path}) {
        if (!changed)
            continue;
        const int row = rowOfPath(*changed);
        if (row >= 0)
            emit dataChanged(index(row), index(row), {SelectedRole});
    }
}

int FileSelectionListModel::rowOfPath(const QString& path) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].path == path)
            return row;
    }
    return -1;
}

int FileSelectionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FileSelectionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.title;
    case PathRole:
        return row.path;
    case SubtitleRole:
    case Qt::AccessibleDescriptionRole:
        return row.subtitle;
    case SelectedRole:
        return m_selected && *m_selected == row.path;
    default:
        return {};
    }
}

void FileSelectionListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    ManageableRowContent content;
    content.title = index.data(Qt::DisplayRole).toString();
    content.subtitle = index.data(FileSelectionListModel::SubtitleRole).toString();
    content.isSelected = index.data(FileSelectionListModel::SelectedRole).toBool();
    content.hasMenu = true;
    paintManageableRow(*painter, rowRect(option.rect), content, option.palette,
                       index.row() == m_hoveredMenuRow);
}

QSize FileSelectionListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(200, manageableRowHeight(true) + kRowGap);
}

bool FileSelectionListDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                            const QStyleOptionViewItem& option,
                                            const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QRect row = rowRect(option.rect);
    const QPoint point = mouse->position().toPoint();
    const QString path = index.data(FileSelectionListModel::PathRole).toString();
    if (manageableRowMenuRect(row).contains(point)) {
        if (event->type() == QEvent::MouseButtonPress && option.widget)
            emit menuRequested(path,
                               option.widget->mapToGlobal(manageableRowMenuRect(row).bottomLeft()));
        return true;
    }
    if (manageableRowSelectRect(row, true).contains(point)) {
        if (event->type() == QEvent::MouseButtonRelease)
            emit rowClicked(path);
        return true;
    }
    return false;
}

FileSelectionListView::FileSelectionListView(QWidget* parent) : QListView(parent)
{
    setObjectName(QStringLiteral("fileSelectionList"));
    m_model = new FileSelectionListModel(this);
    m_delegate = new FileSelectionListDelegate(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMouseTracking(true);
    setViewportMargins(0, 0, 0, 0);
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    setMaximumHeight(kListHeight);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { updateGeometry(); });
}

QSize FileSelectionListView::sizeHint() const
{
    const int rows = m_model->rowCount();
    const int rowHeight = manageableRowHeight(true) + kRowGap;
    return QSize(QListView::sizeHint().width(), std::min(kListHeight, rows * rowHeight));
}

QRect FileSelectionListView::selectRectOfRow(int row) const
{
    return manageableRowSelectRect(rowRect(visualRect(m_model->index(row))), true);
}

QRect FileSelectionListView::menuRectOfRow(int row) const
{
    return manageableRowMenuRect(rowRect(visualRect(m_model->index(row))));
}

void FileSelectionListView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    int hovered = -1;
    if (index.isValid() && menuRectOfRow(index.row()).contains(event->position().toPoint()))
        hovered = index.row();
    m_delegate->setHoveredMenuRow(hovered);
    viewport()->update();
    QListView::mouseMoveEvent(event);
}

void FileSelectionListView::leaveEvent(QEvent* event)
{
    m_delegate->setHoveredMenuRow(-1);
    viewport()->update();
    QListView::leaveEvent(event);
}
