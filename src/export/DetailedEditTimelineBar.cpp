#include "export/DetailedEditTimelineBar.h"

#include "export/DetailedEditModalModel.h"
#include "export/DetailedEditTimeMapping.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"
#include "ui/UnifiedTimelineBar.h"

#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTrackHeight = 6;
constexpr double kMarkerOffset = 14;
constexpr double kMinMarkerWidth = 10;
constexpr double kHandleGrabWidth = 14;
constexpr double kMoveDistance = 2;
constexpr double kMaxRampMs = 5000;
constexpr double kMinCoreMs = 200;

QColor accent()
{
    return uiColor(UiColor::accent);
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

DetailedEditTimelineBar::DetailedEditTimelineBar(DetailedEditModalModel& model, QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("detailedEditTimelineBar"));
    setMinimumHeight(52);
    setMouseTracking(false);
    connect(&m_model, &DetailedEditModalModel::changed, this, qOverload<>(&QWidget::update));
}

double DetailedEditTimelineBar::xOfSource(double sourceMs) const
{
    const qint64 span = m_model.context().clipOut - m_model.context().clipIn;
    if (span < 1)
        return 0;
    return width() * (sourceMs - double(m_model.context().clipIn)) / double(span);
}

double DetailedEditTimelineBar::sourceAt(double x) const
{
    const qint64 clipIn = m_model.context().clipIn;
    const double w = width();
    if (w <= 0)
        return double(clipIn);
    const double span = double(m_model.context().clipOut - clipIn);
    return std::clamp(x, 0.0, w) / w * span + double(clipIn);
}

QRectF DetailedEditTimelineBar::freezeMarkerRect(const QUuid& freezeId) const
{
    const auto freeze = m_model.freezeFrame(freezeId);
    if (!freeze)
        return {};
    const auto& context = m_model.context();
    const qint64 span = context.clipOut - context.clipIn;
    const double lineWidth = width();
    double x = span < 1 ? 0.0 : xOfSource(double(m_model.freezeSourceMs(*freeze)));
    double w = std::max(lineWidth * (double(freeze->durationMs) / double(std::max<qint64>(span, 1))) *
                            0.35,
                        kMinMarkerWidth);
    // The block stays on the line: cut at its end, and against the end where even the smallest
    // block would pass it.
    w = std::min(w, std::max(lineWidth - x, kMinMarkerWidth));
    x = std::max(std::min(x, lineWidth - w), 0.0);
    return QRectF(x, height() / 2.0 + kMarkerOffset - 5, w, 10);
}

double DetailedEditTimelineBar::handleX(Hit handle) const
{
    const auto& context = m_model.context();
    const double s = m_model.slowStartMs();
    const double e = m_model.slowEndMs();
    const double r = m_model.rampMs();
    switch (handle) {
    case Hit::rampIn:
        return xOfSource(std::max(s - r, double(context.clipIn)));
    case Hit::coreStart:
        return xOfSource(s);
    case Hit::coreEnd:
        return xOfSource(e);
    case Hit::rampOut:
        return xOfSource(std::min(e + r, double(context.clipOut)));
    default:
        return 0;
    }
}

DetailedEditTimelineBar::Hit DetailedEditTimelineBar::hitAt(QPointF point, QUuid* freezeId) const
{
    // Front to back: markers (later ones drawn on top), handles (later over earlier), section.
    const QList<DetailedFreezeFrame>& freezes = m_model.freezeFrames();
    for (qsizetype i = freezes.size() - 1; i >= 0; --i) {
        if (freezeMarkerRect(freezes[i].id).adjusted(-1, -2, 1, 2).contains(point)) {
            if (freezeId)
                *freezeId = freezes[i].id;
            return Hit::freezeMarker;
        }
    }
    const auto& context = m_model.context();
    if (!m_model.hasSlowMotion() || context.clipOut - context.clipIn < 1)
        return Hit::none;
    const double h = height();
    const double grabTop = h / 2 - 0.45 * h;
    if (point.y() >= grabTop && point.y() <= h / 2 + 0.45 * h) {
        for (Hit handle : {Hit::rampOut, Hit::coreEnd, Hit::coreStart, Hit::rampIn})
            if (std::abs(point.x() - handleX(handle)) <= kHandleGrabWidth / 2)
                return handle;
    }
    const double left = handleX(Hit::rampIn);
    const double right = handleX(Hit::rampOut);
    const double blockWidth = std::max(right - left, 0.0);
    const double hitWidth = std::max(12.0, blockWidth);
    const double centre = left + blockWidth / 2;
    if (std::abs(point.x() - centre) <= hitWidth / 2 && std::abs(point.y() - h / 2) <= 0.425 * h)
        return Hit::slowSection;
    return Hit::none;
}

// --- Drawing --------------------------------------------------------------------------------

void DetailedEditTimelineBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    QPainterPath track;
    track.addRoundedRect(QRectF(0, h / 2 - kTrackHeight / 2, w, kTrackHeight), 3, 3);
    painter.fillPath(track, QColor(255, 255, 255, int(0.18 * 255)));
    const auto& context = m_model.context();
    if (m_model.hasSlowMotion() && context.clipOut - context.clipIn >= 1)
        paintSlowSection(painter);
    paintFreezeMarkers(painter);
    const qint64 source = detailedEditSourceMs(context.clipIn, context.clipOut,
                                               m_model.currentEditConfig(),
                                               m_model.previewOutputMs());
    const double x = context.clipOut - context.clipIn < 1 ? 0.0 : xOfSource(double(source));
    const bool prominent = m_model.isPreviewPlaybackActive() || m_scrubbing;
    paintTimelinePlayheadTick(painter, x, h / 2, kTrackHeight,
                              TimelinePlayheadTick::opacityFor(prominent));
}

void DetailedEditTimelineBar::paintSlowSection(QPainter& painter) const
{
    const double h = height();
    const double xRS = handleX(Hit::rampIn);
    const double xS = handleX(Hit::coreStart);
    const double xE = handleX(Hit::coreEnd);
    const double xRE = handleX(Hit::rampOut);
    const QColor a = accent();
    if (xS - xRS > 0) {
        QLinearGradient gradient(xRS, 0, xS, 0);
        gradient.setColorAt(0, withAlpha(a, 0.25));
        gradient.setColorAt(1, withAlpha(a, 0.70));
        painter.fillRect(QRectF(xRS, h / 2 - 3, xS - xRS, 6), gradient);
    }
    if (xE - xS > 0) {
        QPainterPath core;
        core.addRoundedRect(QRectF(xS, h / 2 - 5, xE - xS, 10), 3, 3);
        painter.fillPath(core, a);
    }
    if (xRE - xE > 0) {
        QLinearGradient gradient(xE, 0, xRE, 0);
        gradient.setColorAt(0, withAlpha(a, 0.70));
        gradient.setColorAt(1, withAlpha(a, 0.25));
        painter.fillRect(QRectF(xE, h / 2 - 3, xRE - xE, 6), gradient);
    }
    const auto& selected = m_model.selectedEffect();
    if (selected && *selected == DetailedEditSelectedEffect::slowMotion()) {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(xRS, h / 2 - 8, std::max(xRE - xRS, 0.0), 16), 4, 4);
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPath(outline);
    }
    for (Hit handle : {Hit::rampIn, Hit::coreStart, Hit::coreEnd, Hit::rampOut}) {
        const double x = handleX(handle);
        const QRectF glow(x - 3.5, h / 2 - 0.39 * h - 1.5, 7, 0.78 * h + 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(a, 0.35));
        painter.drawRoundedRect(glow, 3.5, 3.5);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(x - 2, h / 2 - 0.39 * h, 4, 0.78 * h), 2, 2);
    }
    painter.setBrush(Qt::NoBrush);
}

void DetailedEditTimelineBar::paintFreezeMarkers(QPainter& painter) const
{
    const auto& selected = m_model.selectedEffect();
    QFont font = painter.font();
    font.setPixelSize(7);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    for (const DetailedFreezeFrame& freeze : m_model.freezeFrames()) {
        const QRectF rect = freezeMarkerRect(freeze.id);
        const bool isSelected =
            selected && *selected == DetailedEditSelectedEffect::freeze(freeze.id);
        QPainterPath path;
        path.addRoundedRect(rect, 4, 4);
        painter.fillPath(path, QColor(0, 255, 255, int((isSelected ? 0.9 : 0.55) * 255)));
        painter.setPen(Qt::white);
        QString label = QStringLiteral("❄");
        if (rect.width() > 22)
            label += QStringLiteral(" ") +
                     localizedAppFormat(QStringLiteral("%llds"),
                                        {static_cast<long long>(freeze.durationMs / 1000)});
        painter.drawText(rect, Qt::AlignCenter, label);
        if (isSelected) {
            QPainterPath outline;
            outline.addRoundedRect(rect.adjusted(-2, -2, 2, 2), 5, 5);
            painter.setPen(QPen(Qt::white, 1.5));
            painter.drawPath(outline);
        }
    }
}

bool DetailedEditTimelineBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString key;
        switch (hitAt(help->pos())) {
        case Hit::slowSection:
            key = QStringLiteral("editor.arrastra.para.mover.el.tramo.de.camara.lenta");
            break;
        case Hit::rampIn:
            key = QStringLiteral("editor.inicio.de.la.rampa.de.entrada");
            break;
        case Hit::coreStart:
            key = QStringLiteral("editor.inicio.del.tramo.lento");
            break;
        case Hit::coreEnd:
            key = QStringLiteral("editor.fin.del.nucleo.lento");
            break;
        case Hit::rampOut:
            key = QStringLiteral("editor.fin.de.la.rampa.de.salida");
            break;
        default:
            break;
        }
        if (key.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), localizedAppString(key), this);
        return true;
    }
    return QWidget::event(event);
}

// --- Gestures -------------------------------------------------------------------------------

void DetailedEditTimelineBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Drag drag;
    drag.start = event->position();
    drag.hit = hitAt(drag.start, &drag.freezeId);
    drag.anchorStartMs = m_model.slowStartMs();
    drag.anchorEndMs = m_model.slowEndMs();
    m_drag = drag;
    // Handles and the scrub follow the pointer at once; the section and markers after 2 points.
    if (drag.hit != Hit::slowSection && drag.hit != Hit::freezeMarker)
        dragTo(drag.start);
}

void DetailedEditTimelineBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drag)
        return;
    if (!m_drag->moved && (m_drag->hit == Hit::slowSection || m_drag->hit == Hit::freezeMarker) &&
        QLineF(m_drag->start, event->position()).length() < kMoveDistance)
        return;
    m_drag->moved = true;
    dragTo(event->position());
}

void DetailedEditTimelineBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drag || event->button() != Qt::LeftButton)
        return;
    const Drag drag = *m_drag;
    m_drag.reset();
    m_scrubbing = false;
    const bool click = QLineF(drag.start, event->position()).length() < kMoveDistance;
    if (click) {
        m_model.clearSelectedEffect();
        if (drag.hit == Hit::freezeMarker)
            m_model.selectFreezeEffect(drag.freezeId);
        else if (drag.hit != Hit::none)
            m_model.selectSlowMotion();
    }
    update();
}

void DetailedEditTimelineBar::dragTo(QPointF point)
{
    const Drag& drag = *m_drag;
    const double t = sourceAt(point.x());
    const auto& context = m_model.context();
    const double s = m_model.slowStartMs();
    const double e = m_model.slowEndMs();
    switch (drag.hit) {
    case Hit::none: {
        m_scrubbing = true;
        m_model.scrubToSource(std::isfinite(t) ? qint64(std::llround(t)) : context.clipIn);
        break;
    }
    case Hit::rampIn:
        m_model.selectSlowMotion();
        m_model.setRampMs(std::clamp(s - t, 0.0, kMaxRampMs));
        break;
    case Hit::coreStart:
        m_model.selectSlowMotion();
        m_model.setSlowRange(std::max(std::min(t, e - kMinCoreMs), double(context.clipIn)), e);
        break;
    case Hit::coreEnd:
        m_model.selectSlowMotion();
        m_model.setSlowRange(s, std::max(std::min(t, double(context.clipOut)), s + kMinCoreMs));
        break;
    case Hit::rampOut:
        m_model.selectSlowMotion();
        m_model.setRampMs(std::clamp(t - e, 0.0, kMaxRampMs));
        break;
    case Hit::slowSection: {
        m_model.selectSlowMotion();
        const double length = drag.anchorEndMs - drag.anchorStartMs;
        const double delta = t - sourceAt(drag.start.x());
        const double start = std::max(std::min(drag.anchorStartMs + delta,
                                               double(context.clipOut) - length),
                                      double(context.clipIn));
        m_model.setSlowRange(start, start + length);
        break;
    }
    case Hit::freezeMarker: {
        m_model.selectFreezeEffect(drag.freezeId);
        const qint64 source = std::isfinite(t) ? qint64(std::llround(t)) : context.clipIn;
        // Written in the main pass, where the planner places freezes; the dragged freeze's own
        // hold starts at the pointer, so it does not count before it.
        const double output = m_model.mainPassOutputMs(source, drag.freezeId);
        if (std::isfinite(output))
            m_model.setFreezeOutputTime(drag.freezeId, qint64(std::llround(output)));
        break;
    }
    }
    update();
}
