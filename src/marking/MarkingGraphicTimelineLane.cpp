#include "marking/MarkingGraphicTimelineLane.h"

#include "marking/MarkingGraphicTimelineState.h"
#include "marking/MarkingWorkspaceSession.h"
#include "model/HexColor.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double playheadWidth = 2.0;
constexpr int subpixelSteps = 4;

QColor laneColorOf(const GraphicTimelineTrackRow& lane)
{
    const QString hex = lane.isCategory() ? std::get<Category>(lane.value).colorHex
                                          : std::get<Descriptor>(lane.value).colorHex;
    return colorFromHex(hex);
}

} // namespace

MarkingGraphicTimelineTrackView::MarkingGraphicTimelineTrackView(MarkingGraphicTimelineState& state,
                                                                 MarkingWorkspaceSession& session,
                                                                 AppState& store, QWidget* parent)
    : QWidget(parent), m_state(state), m_session(session), m_lane{Category{}},
      m_scrubber(session, store)
{
    setObjectName(QStringLiteral("graphicTimelineTrack"));
    setFixedHeight(laneHeightPt);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void MarkingGraphicTimelineTrackView::setLane(const GraphicTimelineTrackRow& lane,
                                              qint64 durationMs)
{
    const QColor color = laneColorOf(lane);
    const qint64 duration = std::max<qint64>(durationMs, 1);
    const bool sameDots = m_dotLayerValid && color == m_color && duration == m_durationMs &&
                          lane.id() == m_lane.id();
    m_lane = lane;
    m_color = color;
    m_durationMs = duration;
    if (!sameDots)
        redrawDots();
}

const QList<Mark>& MarkingGraphicTimelineTrackView::marks() const
{
    return m_state.laneMarks(m_lane);
}

void MarkingGraphicTimelineTrackView::redrawDots()
{
    m_dotLayerValid = false;
    m_dotXs.clear();
    m_placesStale = false;
    update();
}

void MarkingGraphicTimelineTrackView::insertDots(const QList<qsizetype>& positions)
{
    const QList<Mark>& list = marks();
    if (!m_dotLayerValid || m_dotXs.size() + positions.size() != list.size()) {
        redrawDots();
        return;
    }
    // Where each new mark stands once all are in: later ones move earlier ones along.
    QList<qsizetype> finalPositions;
    for (const qsizetype at : positions) {
        if (at < 0 || at > m_dotXs.size() + finalPositions.size()) {
            redrawDots();
            return;
        }
        for (qsizetype& earlier : finalPositions)
            earlier += earlier >= at ? 1 : 0;
        finalPositions.append(at);
    }
    QPainter painter(&m_dotLayer);
    const QRectF reach(0, 0, dotDiameter + 2, height());
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const double x = dotX(list[finalPositions[i]].tInMs, m_durationMs, width());
        m_dotXs.insert(positions[i], x);
        drawDot(painter, positions[i]);
        update(reach.translated(x - reach.width() / 2, 0).toAlignedRect());
    }
    m_placesStale = false;
}

double MarkingGraphicTimelineTrackView::dotX(qint64 tInMs, qint64 durationMs, double trackWidth)
{
    const double x = MarkingTimelineAxis::xOfTime(double(tInMs), durationMs, trackWidth);
    return std::min(trackWidth - 11.0, std::max(x, 11.0));
}

double MarkingGraphicTimelineTrackView::playheadX(double progress, double trackWidth)
{
    const double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    const double x =
        MarkingTimelineAxis::innerMargin + MarkingTimelineAxis::usableWidth(trackWidth) * p;
    return std::max(7.0, std::min(trackWidth - 7.0, x));
}

QRectF MarkingGraphicTimelineTrackView::playheadRect(double x) const
{
    const double h = std::max(double(height()) - 8.0, 8.0);
    return QRectF(x - playheadWidth / 2, height() / 2.0 - h / 2, playheadWidth, h);
}

void MarkingGraphicTimelineTrackView::placeDots()
{
    const QList<Mark>& list = marks();
    m_dotXs.resize(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        m_dotXs[i] = dotX(list[i].tInMs, m_durationMs, width());
    m_placesStale = false;
}

void MarkingGraphicTimelineTrackView::makeSprites()
{
    const double ratio = devicePixelRatioF();
    const int side = qCeil((dotDiameter + 2) * ratio);
    m_sprites.clear();
    for (int step = 0; step < subpixelSteps; ++step) {
        QImage sprite(side, side, QImage::Format_ARGB32_Premultiplied);
        sprite.fill(Qt::transparent);
        QPainter dot(&sprite);
        dot.setRenderHint(QPainter::Antialiasing);
        dot.setPen(Qt::NoPen);
        dot.setBrush(m_color);
        const double centre = (side / ratio) / 2 + double(step) / subpixelSteps - 0.5;
        dot.scale(ratio, ratio);
        dot.drawEllipse(QPointF(centre, (side / ratio) / 2), dotDiameter / 2, dotDiameter / 2);
        dot.end();
        m_sprites.append(sprite);
    }
}

void MarkingGraphicTimelineTrackView::drawDot(QPainter& painter, qsizetype i) const
{
    // Dots of one lane share their colour, so their order on the picture does not matter; one
    // at the same quarter point as a neighbour would only darken its rim.
    const auto snap = [](double x) { return std::round(x * subpixelSteps) / subpixelSteps; };
    const double snapped = snap(m_dotXs[i]);
    if ((i > 0 && snap(m_dotXs[i - 1]) == snapped) ||
        (i + 1 < m_dotXs.size() && snap(m_dotXs[i + 1]) == snapped && i + 1 < m_drawnUpTo))
        return;
    const double ratio = devicePixelRatioF();
    const double half = (qCeil((dotDiameter + 2) * ratio) / ratio) / 2;
    const double whole = std::floor(snapped);
    const int step = int(std::lround((snapped - whole) * subpixelSteps)) % subpixelSteps;
    painter.drawImage(QPointF(whole + 0.5 - half, height() / 2.0 - half), m_sprites[step]);
}

void MarkingGraphicTimelineTrackView::ensureDotLayer()
{
    if (m_dotLayerValid && m_dotLayer.size() == size() * devicePixelRatioF())
        return;
    ++m_dotLayerBuilds;
    const double w = width();
    const double ratio = devicePixelRatioF();
    placeDots();

    m_dotLayer = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_dotLayer.setDevicePixelRatio(ratio);
    m_dotLayer.fill(Qt::transparent);
    QPainter painter(&m_dotLayer);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor track = uiColor(UiColor::primary, palette());
    track.setAlphaF(0.05);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, w, height()), 4, 4);
    painter.fillPath(rounded, track);

    // Dots at the same place are drawn once, since a later one would cover the earlier with
    // the same pixels.
    makeSprites();
    m_drawnUpTo = 0;
    for (qsizetype i = 0; i < m_dotXs.size(); ++i) {
        drawDot(painter, i);
        m_drawnUpTo = i + 1;
    }
    m_drawnUpTo = std::numeric_limits<qsizetype>::max();
    m_dotLayerValid = true;
}

void MarkingGraphicTimelineTrackView::paintEvent(QPaintEvent* event)
{
    ensureDotLayer();
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.drawImage(QPointF(0, 0), m_dotLayer);
    m_playheadX = playheadX(m_session.timelineProgressValue(), width());
    QColor red = uiSystemRed();
    red.setAlphaF(0.9);
    painter.fillRect(playheadRect(m_playheadX), red);
}

void MarkingGraphicTimelineTrackView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Dots move with the width: place them again before the next paint or hit test.
    m_dotLayerValid = false;
    m_dotXs.clear();
}

void MarkingGraphicTimelineTrackView::updatePlayhead()
{
    const double x = playheadX(m_session.timelineProgressValue(), width());
    if (x == m_playheadX)
        return;
    const QRect previous = playheadRect(m_playheadX).toAlignedRect().adjusted(-1, 0, 1, 0);
    const QRect next = playheadRect(x).toAlignedRect().adjusted(-1, 0, 1, 0);
    update(previous.united(next).intersected(rect()));
    update(next);
}

std::optional<qsizetype> MarkingGraphicTimelineTrackView::markAt(const QPointF& point) const
{
    if (m_placesStale || m_dotXs.size() != marks().size()) {
        // Positions not drawn yet, or of marks since changed: place them now.
        const_cast<MarkingGraphicTimelineTrackView*>(this)->placeDots();
    }
    const double radius = hitDiameter / 2;
    const double y = height() / 2.0;
    if (std::abs(point.y() - y) > radius)
        return std::nullopt;
    auto last = std::upper_bound(m_dotXs.cbegin(), m_dotXs.cend(), point.x() + radius);
    for (auto it = last; it != m_dotXs.cbegin();) {
        --it;
        if (*it < point.x() - radius)
            break;
        const double dx = *it - point.x();
        const double dy = y - point.y();
        if (dx * dx + dy * dy <= radius * radius)
            return qsizetype(it - m_dotXs.cbegin());
    }
    return std::nullopt;
}

void MarkingGraphicTimelineTrackView::hover(const QPointF& point)
{
    const std::optional<qsizetype> hit = markAt(point);
    std::optional<GraphicTimelineMarkTip> tip;
    if (hit)
        tip = m_state.tipFor(marks()[*hit], m_lane);
    const std::optional<QString> key = tip ? std::optional<QString>(tip->key) : std::nullopt;
    if (key == m_hoveredKey)
        return;
    const std::optional<QString> left = m_hoveredKey;
    m_hoveredKey = key;
    if (tip)
        m_state.setHoveredMarkTip(tip); // the new dot's enter comes first
    if (left)
        m_state.clearHoveredMarkTip(*left);
    setCursor(hit ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MarkingGraphicTimelineTrackView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_hoveredKey)
        m_state.clearHoveredMarkTip(*m_hoveredKey);
    m_hoveredKey.reset();
}

void MarkingGraphicTimelineTrackView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPoint = event->position();
    m_pressedMark = markAt(event->position());
    m_scrubbing = !m_pressedMark;
    if (m_scrubbing)
        m_scrubber.move(event->position().x(), width());
}

void MarkingGraphicTimelineTrackView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        hover(event->position());
        return;
    }
    if (m_pressedMark &&
        (event->position() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        // Pressed on a dot and dragged away: a scrub after all.
        m_pressedMark.reset();
        m_scrubbing = true;
    }
    if (m_scrubbing)
        m_scrubber.move(event->position().x(), width());
}

void MarkingGraphicTimelineTrackView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_pressedMark && *m_pressedMark < marks().size()) {
        const Mark mark = marks()[*m_pressedMark];
        m_pressedMark.reset();
        m_state.selectMarkFromTimeline(mark);
        return;
    }
    if (m_scrubbing) {
        m_scrubbing = false;
        m_scrubber.end(event->position().x(), width());
    }
}

// --- Labels -----------------------------------------------------------------------------------

MarkingGraphicTimelineCategoryLabel::MarkingGraphicTimelineCategoryLabel(const Category& category,
                                                                         QWidget* parent)
    : QPushButton(parent), m_category(category)
{
    setObjectName(QStringLiteral("graphicTimelineCategoryLabel"));
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(localizedAppString(
        QStringLiteral("marking.activar.o.desactivar.navegacion.por.marcas.de.es")));
    setText(category.name);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void MarkingGraphicTimelineCategoryLabel::setCategory(const Category& category)
{
    if (category.id == m_category.id && category.name == m_category.name &&
        category.colorHex == m_category.colorHex)
        return;
    m_category = category;
    setText(category.name);
    update();
}

void MarkingGraphicTimelineCategoryLabel::setNavigatorOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    update();
}

QSize MarkingGraphicTimelineCategoryLabel::sizeHint() const
{
    return {width(), MarkingGraphicTimelineTrackView::laneHeightPt};
}

void MarkingGraphicTimelineCategoryLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_on) {
        QPainterPath back;
        back.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(back, uiColorWithOpacity(uiColor(UiColor::accent, palette()), 0.15));
    }
    QFont font = uiFont(UiTextStyle::caption);
    font.setWeight(m_on ? QFont::DemiBold : QFont::Normal);
    painter.setFont(font);
    painter.setPen(colorFromHex(m_category.colorHex));
    const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
    const QFontMetricsF metrics(font);
    QString text = m_category.name;
    if (metrics.boundingRect(area, Qt::TextWordWrap, text).height() > metrics.lineSpacing() * 2)
        text = metrics.elidedText(text, Qt::ElideRight,
                                  area.width() * 2 - metrics.averageCharWidth() * 3);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
}

MarkingGraphicTimelineDescriptorLabel::MarkingGraphicTimelineDescriptorLabel(
    const Descriptor& descriptor, QWidget* parent)
    : QWidget(parent), m_descriptor(descriptor)
{
    setObjectName(QStringLiteral("graphicTimelineDescriptorLabel"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MarkingGraphicTimelineDescriptorLabel::setDescriptor(const Descriptor& descriptor)
{
    if (descriptor.id == m_descriptor.id && descriptor.name == m_descriptor.name &&
        descriptor.colorHex == m_descriptor.colorHex)
        return;
    m_descriptor = descriptor;
    update();
}

void MarkingGraphicTimelineDescriptorLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
    const QFont small = uiSystemFont(9, UiFontWeight::medium);
    const QFontMetricsF smallMetrics(small);
    painter.setFont(small);
    painter.setPen(uiColor(UiColor::tertiary, palette()));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), smallMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     localizedAppString(QStringLiteral("marking.descriptor")));
    const QFont name = uiFont(UiTextStyle::caption);
    painter.setFont(name);
    painter.setPen(colorFromHex(m_descriptor.colorHex));
    const QRectF rest(area.left(), area.top() + smallMetrics.height() + 2, area.width(),
                      area.height() - smallMetrics.height() - 2);
    const QFontMetricsF metrics(name);
    painter.drawText(rest, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     metrics.elidedText(m_descriptor.name, Qt::ElideRight, rest.width() * 2 - 8));
}
