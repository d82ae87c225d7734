#include "court/CourtShotChartCanvas.h"

#include "court/CourtChartCard.h"
#include "court/CourtShotChartInteraction.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr double kLegendSpacing = 12.0;

QList<QUuid> idsOf(const QList<Mark>& marks)
{
    QList<QUuid> ids;
    ids.reserve(marks.size());
    for (const Mark& mark : marks)
        ids.append(mark.id);
    return ids;
}

} // namespace

CourtShotChartCanvas::CourtShotChartCanvas(CourtShotChartInteraction* interaction, QWidget* parent)
    : QWidget(parent), m_interaction(interaction)
{
    setObjectName(QStringLiteral("courtShotChartCanvas"));
    setMouseTracking(true);
    updateSize();
    // Only markers show the highlight; the heat map looks the same whichever shot is pointed at.
    connect(m_interaction, &CourtShotChartInteraction::highlightChanged, this, [this] {
        if (m_mode == CourtShotChartDisplayMode::scatter)
            update();
    });
}

void CourtShotChartCanvas::setSnapshot(const CourtChartSnapshot& snapshot)
{
    m_snapshot = snapshot;
    update();
}

void CourtShotChartCanvas::setDisplayMode(CourtShotChartDisplayMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    m_hovered.reset();
    updateSize();
    update();
}

void CourtShotChartCanvas::updateSize()
{
    const QSize size = sizeHint();
    setFixedSize(size);
}

QSize CourtShotChartCanvas::sizeHint() const
{
    double height = CourtChartCard::cardSide;
    if (m_mode == CourtShotChartDisplayMode::heatmap)
        height += kLegendSpacing + CourtDensityLegend::size().height();
    return {int(CourtChartCard::cardSide), int(std::ceil(height))};
}

QPointF CourtShotChartCanvas::markerCentreInWidget(const QPointF& norm) const
{
    return CourtChartCard::courtRect({0, 0}).topLeft() + CourtChartCard::markerCentre(norm);
}

std::optional<QUuid> CourtShotChartCanvas::shotAt(const QPointF& point) const
{
    if (m_mode != CourtShotChartDisplayMode::scatter)
        return std::nullopt;
    const QRectF court = CourtChartCard::courtRect({0, 0});
    return CourtChartCard::markerAt(m_snapshot.samples, point - court.topLeft());
}

std::optional<Mark> CourtShotChartCanvas::markOf(const std::optional<QUuid>& id) const
{
    if (!id)
        return std::nullopt;
    const auto it = m_snapshot.markById.constFind(*id);
    if (it == m_snapshot.markById.constEnd())
        return std::nullopt;
    return it.value();
}

void CourtShotChartCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CourtChartCard::Content content;
    content.mode = m_mode;
    content.samples = &m_snapshot.samples;
    content.highlightedId = m_interaction->highlightedMarkId();
    content.heatmapCache = &m_heatmap;
    content.pixelRatio = devicePixelRatioF();
    CourtChartCard::paint(painter, {0, 0}, content);
    if (m_mode == CourtShotChartDisplayMode::heatmap)
        CourtDensityLegend::paint(painter, {0, CourtChartCard::cardSide + kLegendSpacing});
}

void CourtShotChartCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<QUuid> id = shotAt(event->position());
    if (id != m_hovered) {
        m_hovered = id;
        if (id)
            m_interaction->highlightOnHover(*id, true);
    }
    QWidget::mouseMoveEvent(event);
}

void CourtShotChartCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = shotAt(event->position());
    QWidget::mousePressEvent(event);
}

void CourtShotChartCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<QUuid> pressed = std::exchange(m_pressed, std::nullopt);
    if (std::exchange(m_swallowRelease, false))
        return; // the end of a double click
    if (!pressed || shotAt(event->position()) != pressed)
        return;
    if (const auto mark = markOf(pressed))
        m_interaction->scheduleMarkPlay(*mark, idsOf(m_snapshot.marksWithCoordsSorted));
}

void CourtShotChartCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_swallowRelease = true;
    if (const auto mark = markOf(shotAt(event->position())))
        m_interaction->handleMarkDoubleClick(*mark);
}
