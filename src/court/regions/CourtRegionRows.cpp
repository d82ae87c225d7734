#include "court/regions/CourtRegionRows.h"

#include "court/regions/CourtRegionEditorModel.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

constexpr int rowHeight = 24;
constexpr int removeWidth = 64;
constexpr int adjustWidth = 80;
constexpr int buttonGap = 8;

QRect removeRectIn(const QRect& row)
{
    return {row.right() - removeWidth, row.top() + 1, removeWidth, row.height() - 2};
}

QRect adjustRectIn(const QRect& row)
{
    return {row.right() - removeWidth - buttonGap - adjustWidth, row.top() + 1, adjustWidth,
            row.height() - 2};
}

class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), rowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        painter->save();
        painter->setFont(uiFont(UiTextStyle::caption));
        painter->setPen(uiColor(UiColor::primary));
        const QRect row = option.rect;
        const bool zone = index.data(CourtRegionRowsModel::isZoneRole).toBool();
        const int textRight = (zone ? adjustRectIn(row) : removeRectIn(row)).left() - buttonGap;
        painter->drawText(QRect(row.left(), row.top(), textRight - row.left(), row.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        if (zone) {
            const bool edited = index.data(CourtRegionRowsModel::isEditedRole).toBool();
            QStyleOptionButton button;
            button.rect = adjustRectIn(row);
            button.text = localizedAppString(edited ? QStringLiteral("app.listo")
                                                    : QStringLiteral("court.ajustar"));
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            button.fontMetrics = QFontMetrics(uiFont(UiTextStyle::caption));
            if (edited) {
                QPalette accent = option.palette;
                accent.setColor(QPalette::Button, uiColor(UiColor::accent));
                accent.setColor(QPalette::ButtonText, Qt::white);
                button.palette = accent;
            } else {
                button.palette = option.palette;
            }
            QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
        }
        painter->setPen(uiSystemRed());
        painter->drawText(removeRectIn(row), Qt::AlignCenter,
                          localizedAppString(QStringLiteral("app.quitar")));
        painter->restore();
    }
};

} // namespace

CourtRegionRowsModel::CourtRegionRowsModel(CourtRegionEditorModel& editor, QObject* parent)
    : QAbstractListModel(parent), m_editor(editor)
{
}

int CourtRegionRowsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_editor.paintStrokes().size() + m_hoops.size());
}

QVariant CourtRegionRowsModel::data(const QModelIndex& index, int role) const
{
    const qsizetype zones = m_editor.paintStrokes().size();
    const int row = index.row();
    if (!index.isValid() || row < 0)
        return {};
    if (row < zones) {
        const CourtEnvironmentPaintStrokeV11& stroke = m_editor.paintStrokes()[row];
        switch (role) {
        case Qt::DisplayRole:
            return localizedAppFormat(QStringLiteral("court.stripe.puntos.fmt"),
                                      {CourtRegionEditorModel::screenHalfLabel(stroke.half),
                                       int(stroke.pointsNorm.size())});
        case isZoneRole:
            return true;
        case isEditedRole:
            return m_editor.editingStrokeId() == stroke.id;
        case recordIdRole:
            return stroke.id;
        default:
            return {};
        }
    }
    if (row - zones >= m_hoops.size())
        return {};
    const CourtEnvironmentSafeRegionV11& region = m_hoops[row - zones];
    switch (role) {
    case Qt::DisplayRole:
        return CourtRegionEditorModel::hoopRoleLabel(*region.role);
    case isZoneRole:
    case isEditedRole:
        return false;
    case recordIdRole:
        return region.id;
    default:
        return {};
    }
}

void CourtRegionRowsModel::refresh()
{
    // Rows change with the lists' records and the adjusted zone, not with each vertex move.
    QString signature = m_editor.editingStrokeId() ? m_editor.editingStrokeId()->toString() : "-";
    for (const auto& stroke : m_editor.paintStrokes())
        signature += stroke.id.toString() + QString::number(int(stroke.half)) +
                     QString::number(stroke.pointsNorm.size());
    for (const auto& region : m_editor.safeRegions()) {
        if (region.role)
            signature += region.id.toString();
    }
    if (signature == m_signature)
        return;
    m_signature = signature;
    beginResetModel();
    m_hoops = m_editor.hoopRegions();
    endResetModel();
}

CourtRegionRowsView::CourtRegionRowsView(CourtRegionEditorModel& editor, QWidget* parent)
    : QListView(parent), m_editor(editor), m_rows(editor, this)
{
    setObjectName(QStringLiteral("courtRegionList"));
    setModel(&m_rows);
    setItemDelegate(new RowDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setSpacing(3); // 6 between rows
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMaximumHeight(100);
    viewport()->setAutoFillBackground(false);
}

QRect CourtRegionRowsView::buttonRect(int row, Button button) const
{
    const QModelIndex index = m_rows.index(row);
    if (!index.isValid())
        return {};
    const QRect rect = visualRect(index);
    if (button == Button::remove)
        return removeRectIn(rect);
    return index.data(CourtRegionRowsModel::isZoneRole).toBool() ? adjustRectIn(rect) : QRect();
}

void CourtRegionRowsView::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    const QUuid id = index.data(CourtRegionRowsModel::recordIdRole).toUuid();
    const bool zone = index.data(CourtRegionRowsModel::isZoneRole).toBool();
    const QPoint at = event->position().toPoint();
    if (buttonRect(index.row(), Button::remove).contains(at)) {
        zone ? m_editor.removeStroke(id) : m_editor.removeRegion(id);
    } else if (zone && buttonRect(index.row(), Button::adjust).contains(at)) {
        if (index.data(CourtRegionRowsModel::isEditedRole).toBool())
            m_editor.endAdjusting();
        else
            m_editor.adjustStroke(id);
    }
}
