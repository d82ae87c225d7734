#include "court/CourtShotListColumn.h"

#include "court/CourtChartStyle.h"
#include "court/CourtShotChartInteraction.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRowSpacing = 6;
constexpr int kInsetX = 8;
constexpr int kInsetY = 6;
constexpr int kGap = 6;
constexpr int kTimeWidth = 40;
constexpr int kLineGap = 2;
constexpr int kDescriptorLines = 5;

const QString kDash = QString::fromUtf8("\u2014");

QFont letterFont()
{
    QFont font = uiFont(UiTextStyle::caption);
    font.setWeight(QFont::Bold);
    return font;
}

QFont timeFont()
{
    QFont font = uiFont(UiTextStyle::caption, true);
    font.setWeight(QFont::Medium);
    return font;
}

QFont categoryFont()
{
    QFont font = uiFont(UiTextStyle::caption);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont descriptorFont()
{
    return uiFont(UiTextStyle::caption2);
}

QColor letterColor(CourtShotOutcome outcome)
{
    switch (outcome) {
    case CourtShotOutcome::made:
        return CourtChartColors::madeShotGreen();
    case CourtShotOutcome::missed:
        return CourtChartColors::missedShotRed();
    case CourtShotOutcome::unknown:
        break;
    }
    return CourtChartColors::chartTextGrey();
}

QString letterKey(CourtShotOutcome outcome)
{
    switch (outcome) {
    case CourtShotOutcome::made:
        return QStringLiteral("O");
    case CourtShotOutcome::missed:
        return QStringLiteral("X");
    case CourtShotOutcome::unknown:
        break;
    }
    return QString::fromUtf8("\u00B7");
}

// Where a row's parts go inside its rectangle.
struct RowGeometry {
    QRectF letter;
    QRectF time;
    QRectF category;
    QRectF descriptors;
};

} // namespace

QString courtShotListTimeText(qint64 tInMs)
{
    const qint64 seconds = std::max<qint64>(tInMs, 0) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

CourtShotListRow CourtShotListRow::make(const Mark& mark,
                                        const QHash<QUuid, QString>& categoryNames,
                                        const QHash<QUuid, QString>& descriptorNames)
{
    CourtShotListRow row;
    row.mark = mark;
    QStringList names;
    for (const QUuid& id : mark.descriptorIds) {
        const auto it = descriptorNames.constFind(id);
        if (it != descriptorNames.constEnd())
            names.append(it.value());
    }
    row.outcome = courtShotOutcome(names);
    row.letter = courtPlatformText(letterKey(row.outcome));
    row.timeText = courtShotListTimeText(mark.tInMs);
    const auto category = categoryNames.constFind(mark.categoryId);
    row.categoryText = category != categoryNames.constEnd() ? category.value() : kDash;
    row.descriptorText = names.isEmpty() ? kDash : names.join(QStringLiteral(", "));
    return row;
}

// The scrolling part: rows are measured when the content changes (heights shared by rows with
// the same texts) and painted only where they are visible.
class CourtShotListView : public QAbstractScrollArea {
public:
    CourtShotListView(CourtShotChartInteraction* interaction, QWidget* parent)
        : QAbstractScrollArea(parent), m_interaction(interaction), m_letterFont(letterFont()),
          m_timeFont(timeFont()), m_categoryFont(categoryFont()),
          m_descriptorFont(descriptorFont()), m_letterMetrics(m_letterFont),
          m_categoryMetrics(m_categoryFont), m_descriptorMetrics(m_descriptorFont)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->setAutoFillBackground(false);
        viewport()->setMouseTracking(true);
        setAutoFillBackground(false);
        QObject::connect(interaction, &CourtShotChartInteraction::highlightChanged, viewport(),
                         qOverload<>(&QWidget::update));
    }

    void setContent(const CourtChartSnapshot& snapshot, const QList<Category>& categories,
                    const QList<Descriptor>& descriptors)
    {
        QHash<QUuid, QString> categoryNames;
        for (const Category& category : categories) {
            if (!categoryNames.contains(category.id))
                categoryNames.insert(category.id, category.name);
        }
        QHash<QUuid, QString> descriptorNames;
        for (const Descriptor& descriptor : descriptors) {
            if (!descriptorNames.contains(descriptor.id))
                descriptorNames.insert(descriptor.id, descriptor.name);
        }
        m_rows.clear();
        m_rows.reserve(snapshot.marksWithCoordsSorted.size());
        for (const Mark& mark : snapshot.marksWithCoordsSorted)
            m_rows.append(CourtShotListRow::make(mark, categoryNames, descriptorNames));
        m_playlist.clear();
        for (const Mark& mark : snapshot.marksWithCoordsSorted)
            m_playlist.append(mark.id);
        m_hovered = -1;
        layoutRows();
    }

    const QList<CourtShotListRow>& rows() const { return m_rows; }

    QRect rowRect(int index)
    {
        if (index < 0 || index >= m_rows.size())
            return {};
        const int top = m_tops[size_t(index)];
        const int height = m_heights[size_t(index)];
        QScrollBar* bar = verticalScrollBar();
        if (top < bar->value())
            bar->setValue(top);
        else if (top + height > bar->value() + viewport()->height())
            bar->setValue(top + height - viewport()->height());
        return QRect(0, top - bar->value(), viewport()->width(), height)
            .translated(viewport()->mapTo(parentWidget(), QPoint(0, 0)));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        layoutRows();
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        const int offset = verticalScrollBar()->value();
        const QRect visible = event->rect().translated(0, offset);
        const auto first = std::upper_bound(m_tops.begin(), m_tops.end(), visible.top());
        int index = int(std::max<qsizetype>(0, (first - m_tops.begin()) - 1));
        for (; index < m_rows.size(); ++index) {
            const int top = m_tops[size_t(index)];
            if (top > visible.bottom())
                break;
            paintRow(painter, index,
                     QRect(0, top - offset, viewport()->width(), m_heights[size_t(index)]));
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const int index = rowAt(event->position().toPoint());
        if (index != m_hovered) {
            m_hovered = index;
            if (index >= 0)
                m_interaction->highlightOnHover(m_rows[index].mark.id, true);
        }
    }

    void leaveEvent(QEvent*) override { m_hovered = -1; }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_pressed = rowAt(event->position().toPoint());
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const int pressed = std::exchange(m_pressed, -1);
        if (std::exchange(m_swallowRelease, false))
            return; // the end of a double click
        if (pressed >= 0 && rowAt(event->position().toPoint()) == pressed)
            m_interaction->scheduleMarkPlay(m_rows[pressed].mark, m_playlist);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_swallowRelease = true;
        const int index = rowAt(event->position().toPoint());
        if (index >= 0)
            m_interaction->handleMarkDoubleClick(m_rows[index].mark);
    }

private:
    int rowAt(const QPoint& viewportPoint) const
    {
        const int y = viewportPoint.y() + verticalScrollBar()->value();
        const auto after = std::upper_bound(m_tops.begin(), m_tops.end(), y);
        const qsizetype index = (after - m_tops.begin()) - 1;
        if (index < 0 || y >= m_tops[size_t(index)] + m_heights[size_t(index)])
            return -1;
        return int(index);
    }

    // Where the parts of a row go, relative to the row's top-left corner.
    RowGeometry geometry(const CourtShotListRow& row, double width) const
    {
        RowGeometry g;
        const double letterWidth = std::ceil(m_letterMetrics.horizontalAdvance(row.letter));
        g.letter = QRectF(kInsetX, kInsetY, letterWidth, m_letterMetrics.height());
        g.time = QRectF(g.letter.right() + kGap, kInsetY, kTimeWidth,
                        QFontMetricsF(m_timeFont).height());
        const double textLeft = g.time.right() + kGap;
        const double textWidth = std::max(1.0, width - kInsetX - textLeft);
        const double categoryHeight = m_categoryMetrics.height();
        g.category = QRectF(textLeft, kInsetY, textWidth, categoryHeight);
        g.descriptors = QRectF(textLeft, kInsetY + categoryHeight + kLineGap, textWidth,
                               descriptorHeight(row.descriptorText, textWidth));
        return g;
    }

    double descriptorHeight(const QString& text, double width) const
    {
        const QString key = QString::number(width) + u'\n' + text;
        auto it = m_descriptorHeights.constFind(key);
        if (it != m_descriptorHeights.constEnd())
            return it.value();
        const double full =
            m_descriptorMetrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text)
                .height();
        const double height = std::min(full, kDescriptorLines * m_descriptorMetrics.lineSpacing());
        m_descriptorHeights.insert(key, height);
        return height;
    }

    void layoutRows()
    {
        const int width = viewport()->width();
        const size_t count = size_t(m_rows.size());
        m_tops.assign(count, 0);
        m_heights.assign(count, 0);
        m_geometries.assign(count, RowGeometry{});
        m_elidedCategories.resize(qsizetype(count));
        int y = 0;
        for (size_t i = 0; i < count; ++i) {
            const RowGeometry g = geometry(m_rows[qsizetype(i)], width);
            const double content =
                std::max({g.letter.bottom(), g.time.bottom(), g.descriptors.bottom()});
            const int height = int(std::ceil(content)) + kInsetY;
            m_geometries[i] = g;
            m_elidedCategories[qsizetype(i)] = m_categoryMetrics.elidedText(
                m_rows[qsizetype(i)].categoryText, Qt::ElideRight, g.category.width());
            m_tops[i] = y;
            m_heights[i] = height;
            y += height + kRowSpacing;
        }
        const int contentHeight = m_rows.isEmpty() ? 0 : y - kRowSpacing;
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setSingleStep(20);
        verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
        viewport()->update();
    }

    void paintRow(QPainter& painter, int index, const QRect& rect) const
    {
        const CourtShotListRow& row = m_rows[index];
        const auto& highlighted = m_interaction->highlightedMarkId();
        if (highlighted && *highlighted == row.mark.id) {
            const QColor accent = uiColor(UiColor::accent, palette());
            painter.setPen(QPen(uiColorWithOpacity(accent, 0.35), 1));
            painter.setBrush(uiColorWithOpacity(accent, 0.12));
            painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
        const RowGeometry& g = m_geometries[size_t(index)];
        const QPointF origin = rect.topLeft();
        painter.setFont(m_letterFont);
        painter.setPen(letterColor(row.outcome));
        painter.drawText(g.letter.translated(origin), Qt::AlignLeft | Qt::AlignTop, row.letter);
        painter.setFont(m_timeFont);
        painter.setPen(CourtChartColors::chartTextGrey());
        painter.drawText(g.time.translated(origin), Qt::AlignLeft | Qt::AlignTop, row.timeText);
        painter.setFont(m_categoryFont);
        painter.setPen(uiColor(UiColor::primary, palette()));
        painter.drawText(g.category.translated(origin), Qt::AlignLeft | Qt::AlignTop,
                         m_elidedCategories[index]);
        painter.setFont(m_descriptorFont);
        painter.setPen(uiColor(UiColor::secondary, palette()));
        const QRectF descriptors = g.descriptors.translated(origin);
        painter.save();
        painter.setClipRect(descriptors.adjusted(0, 0, 0, 1));
        painter.drawText(QRectF(descriptors.topLeft(), QSizeF(descriptors.width(), 1e6)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, row.descriptorText);
        painter.restore();
    }

    CourtShotChartInteraction* m_interaction;
    QList<CourtShotListRow> m_rows;
    QList<QUuid> m_playlist;
    QFont m_letterFont;
    QFont m_timeFont;
    QFont m_categoryFont;
    QFont m_descriptorFont;
    QFontMetricsF m_letterMetrics;
    QFontMetricsF m_categoryMetrics;
    QFontMetricsF m_descriptorMetrics;
    std::vector<int> m_tops;
    std::vector<int> m_heights;
    std::vector<RowGeometry> m_geometries;
    QStringList m_elidedCategories;
    mutable QHash<QString, double> m_descriptorHeights;
    int m_hovered = -1;
    int m_pressed = -1;
    bool m_swallowRelease = false;
};

CourtShotListColumn::CourtShotListColumn(CourtShotChartInteraction* interaction, QWidget* parent)
    : QWidget(parent), m_view(new CourtShotListView(interaction, this))
{
    setObjectName(QStringLiteral("courtShotListColumn"));
    setToolTip(courtPlatformText(
        QStringLiteral("court.pasa.el.raton.para.resaltar.en.la.pista.clic.rep")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_view);
    setFixedWidth(columnWidth);
    setHeight(448);
}

void CourtShotListColumn::setContent(const CourtChartSnapshot& snapshot,
                                     const QList<Category>& categories,
                                     const QList<Descriptor>& descriptors)
{
    m_view->setContent(snapshot, categories, descriptors);
}

void CourtShotListColumn::setHeight(int height)
{
    setFixedHeight(height);
}

const QList<CourtShotListRow>& CourtShotListColumn::rows() const
{
    return m_view->rows();
}

QRect CourtShotListColumn::rowRect(int index)
{
    return m_view->rowRect(index);
}

QAbstractScrollArea* CourtShotListColumn::scrollArea() const
{
    return m_view;
}

void CourtShotListColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(CourtChartColors::shotListFill());
    painter.drawRoundedRect(frame, 8, 8);
    painter.setPen(QPen(CourtChartColors::hairlineBorderColor(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
}
