#include "marking/MarkingWorkspaceGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

using Kind = MarkingAuxiliaryWindowKind;
using Preset = MarkingWorkspaceLayoutPreset;
using G = MarkingWorkspaceGeometry;

QRectF MarkingWorkspaceGeometry::clampIntoVisibleFrame(const QRectF& frame, const QRectF& visible)
{
    const double width = std::min(visible.width(), frame.width());
    const double height = std::min(visible.height(), frame.height());
    const double x = std::max(visible.x(), std::min(maxX(visible) - width, frame.x()));
    const double y = std::max(visible.y(), std::min(maxY(visible) - height, frame.y()));
    return QRectF(x, y, width, height);
}

QRectF MarkingWorkspaceGeometry::fitToScreen(const QRectF& frame, const QSizeF& minimumSize,
                                             const QRectF& visible)
{
    const QRectF grown(frame.x(), frame.y(), std::max(frame.width(), minimumSize.width()),
                       std::max(frame.height(), minimumSize.height()));
    return clampIntoVisibleFrame(grown, visible);
}

bool MarkingWorkspaceGeometry::isMainViewerFrameSizeAllowed(const QRectF& frame)
{
    return frame.width() >= mainViewerMinimumSavedSize.width() &&
           frame.height() >= mainViewerMinimumSavedSize.height();
}

QRectF MarkingWorkspaceGeometry::defaultAuxiliaryFrame(MarkingAuxiliaryWindowKind kind,
                                                       const QRectF& v)
{
    const double W = v.width();
    const double H = v.height();
    const double w = std::max(0.42 * W, 280.0);
    switch (kind) {
    case Kind::buttonPanel: {
        const double y = v.y() + H / 2;
        return QRectF(maxX(v) - 14 - w, y, w, std::max(maxY(v) - 14 - y, 300.0));
    }
    case Kind::actionFeed:
        return QRectF(maxX(v) - 14 - w, v.y() + 14, w, std::max(H / 2 - 28, 220.0));
    case Kind::graphicTimeline:
        return QRectF(v.x() + 14, v.y() + 14, w, std::max(0.32 * H, 200.0));
    case Kind::courtShotChart: {
        const double h = std::min(H - 28, std::max(0.64 * H, 680.0));
        return QRectF(v.x() + 14, v.y() + (H - h) / 2, std::min(W - 28, std::max(0.52 * W, 1480.0)),
                      h);
    }
    case Kind::iaEnvironmentV11:
        break;
    }
    return iaPanelFrame(v);
}

QRectF MarkingWorkspaceGeometry::iaPanelFrame(const QRectF& v)
{
    return QRectF(v.x() + 10, v.y() + 10, std::max(v.width() - 20, 500.0),
                  std::max(v.height() - 20, 560.0));
}

QRectF MarkingWorkspaceGeometry::restoredAuxiliaryFrame(const QRectF& saved,
                                                        const QList<QRectF>& visibleFrames,
                                                        const QRectF& mainVisible)
{
    QRectF best = mainVisible;
    double bestArea = 0.0;
    for (const QRectF& visible : visibleFrames) {
        const QRectF overlap = visible.intersected(saved);
        const double area = overlap.width() * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = visible;
        }
    }
    return clampIntoVisibleFrame(saved, best);
}

QRectF MarkingWorkspaceGeometry::presetMainViewerFrame(MarkingWorkspaceLayoutPreset preset,
                                                       const QRectF& v)
{
    const double m = presetMargin;
    const double W = v.width();
    const double H = v.height();
    double width = 0;
    double height = 0;
    double x = 0;
    switch (preset) {
    case Preset::studio:
        width = std::min(0.86 * W, W - 2 * m);
        height = 0.52 * H;
        x = v.x() + (W - width) / 2;
        break;
    case Preset::viewerFocused:
        width = std::min(0.70 * W, W - 2 * m);
        height = 0.66 * H;
        x = v.x() + m;
        break;
    case Preset::timelineFocused:
        width = std::min(0.88 * W, W - 2 * m);
        height = 0.42 * H;
        x = v.x() + (W - width) / 2;
        break;
    }
    return QRectF(x, maxY(v) - m - height, width, height);
}

QList<std::pair<MarkingAuxiliaryWindowKind, QRectF>>
MarkingWorkspaceGeometry::presetAuxiliaryFrames(MarkingWorkspaceLayoutPreset preset,
                                                const QRectF& v, const QRectF& f)
{
    const double m = presetMargin;
    const double W = v.width();
    const double H = v.height();
    QRectF timeline;
    QRectF feed;
    QRectF panel;
    switch (preset) {
    case Preset::studio: {
        const double b = std::max(0.28 * H, 160.0);
        const double y = v.y() + m;
        const double a = W - 2 * m - 20;
        timeline = QRectF(v.x() + m, y, 0.32 * a, b);
        feed = QRectF(maxX(timeline) + 10, y, 0.30 * a, b);
        panel = QRectF(maxX(feed) + 10, y, a - 0.32 * a - 0.30 * a, b);
        break;
    }
    case Preset::viewerFocused: {
        const double t = std::max(0.20 * H, 120.0);
        const double s = maxX(v) - m - maxX(f) - 10;
        const double r = std::max(std::min(std::max(s, 0.26 * W), 0.28 * W), 260.0);
        const double columnX = maxX(v) - m - r;
        timeline = QRectF(v.x() + m, v.y() + m, std::max(W - 2 * m - r - 10, 320.0), t);
        const double y0 = v.y() + m + t + 10;
        const double p = std::max((maxY(v) - y0 - m) * 0.5 - 5, 160.0);
        panel = QRectF(columnX, y0, r, p);
        const double y1 = y0 + p + 10;
        feed = QRectF(columnX, y1, r, std::max(maxY(v) - m - y1, 160.0));
        break;
    }
    case Preset::timelineFocused: {
        const double t = std::max(0.36 * H, 200.0);
        const double r = std::max(0.26 * W, 260.0);
        const double columnX = maxX(v) - m - r;
        timeline = QRectF(v.x() + m, v.y() + m, W - 2 * m - r - 10, t);
        const double p = std::max((t - 10) * 0.5, 150.0);
        panel = QRectF(columnX, v.y() + m, r, p);
        feed = QRectF(columnX, v.y() + m + p + 10, r, std::max(t - p - 10, 120.0));
        break;
    }
    }
    const double chartWidth = std::min(std::max(0.5 * W, 920.0), 1180.0);
    const double chartHeight = std::min(std::max(0.58 * H, 540.0), 780.0);
    const QRectF chart(v.x() + (W - chartWidth) / 2, v.y() + (H - chartHeight) / 2, chartWidth,
                       chartHeight);
    const QRectF ia(v.x() + m, v.y() + m, std::max(W - 2 * m, 500.0), std::max(H - 2 * m, 560.0));
    return {{Kind::buttonPanel, panel},
            {Kind::actionFeed, feed},
            {Kind::graphicTimeline, timeline},
            {Kind::courtShotChart, chart},
            {Kind::iaEnvironmentV11, ia}};
}

bool MarkingWorkspaceGeometry::isSmallScreen(const QRectF& visible)
{
    return visible.width() < presetReferenceScreen.width() ||
           visible.height() < presetReferenceScreen.height();
}

namespace {

constexpr double columnGap = 10;

} // namespace

std::optional<QRectF>
MarkingWorkspaceGeometry::columnMainViewerFrame(MarkingWorkspaceLayoutPreset preset,
                                                const QRectF& v, const QSizeF& viewerMinimum)
{
    const double m = presetMargin;
    const QRectF share = clampIntoVisibleFrame(presetMainViewerFrame(preset, v), v);
    const double room = v.width() - 2 * m - columnGap;
    const double panelWidth = minimumSize(Kind::buttonPanel).width();
    const double width =
        std::min(share.width(), std::max(viewerMinimum.width(), room - panelWidth));
    // The narrowest panel's width: less is no column.
    if (room - width < minimumSize(Kind::actionFeed).width())
        return std::nullopt;
    return QRectF(v.x() + m, maxY(v) - m - share.height(), width, share.height());
}

QList<std::pair<MarkingAuxiliaryWindowKind, QRectF>>
MarkingWorkspaceGeometry::columnAuxiliaryFrames(MarkingWorkspaceLayoutPreset preset,
                                                const QRectF& v, const QRectF& f)
{
    const double m = presetMargin;
    const double x = maxX(f) + columnGap;
    const double width = maxX(v) - m - x;
    const double bottom = v.y() + m;
    const double height = maxY(v) - m - bottom;
    // The panel gets its kind's height where the actions keep theirs, at least half the column.
    const double actionsHeight = minimumSize(Kind::actionFeed).height();
    const double panelHeight =
        std::max(height / 2 - columnGap / 2, std::min(minimumSize(Kind::buttonPanel).height(),
                                                      height - columnGap - actionsHeight));
    QList<std::pair<Kind, QRectF>> frames = presetAuxiliaryFrames(preset, v, f);
    for (auto& [kind, frame] : frames) {
        switch (kind) {
        case Kind::buttonPanel:
            frame = QRectF(x, maxY(v) - m - panelHeight, width, panelHeight);
            break;
        case Kind::actionFeed:
            frame = QRectF(x, bottom, width, height - columnGap - panelHeight);
            break;
        case Kind::graphicTimeline:
            frame = QRectF(v.x() + m, bottom, maxX(f) - (v.x() + m), f.y() - columnGap - bottom);
            break;
        case Kind::courtShotChart:
        case Kind::iaEnvironmentV11:
            break;
        }
    }
    return frames;
}

bool MarkingWorkspaceGeometry::overlaps(const QRectF& a, const QRectF& b)
{
    const QRectF common = a.intersected(b);
    return common.width() >= 1 && common.height() >= 1;
}

namespace {

// The part of `frame` on the side of the viewer it lies on, 10 points away from it.
QRectF clearOfViewer(const QRectF& frame, const QRectF& viewer)
{
    constexpr double gap = 10;
    constexpr double smallest = 80;
    if (!G::overlaps(frame, viewer))
        return frame;
    // Bottom-left coordinates: QRectF's "top" is the lower edge here.
    QRectF clear = frame;
    if (frame.y() < viewer.y())
        clear.setHeight(viewer.y() - gap - frame.y());
    else if (G::midX(frame) >= G::maxX(viewer))
        clear.setLeft(G::maxX(viewer) + gap);
    else if (G::midX(frame) <= viewer.x())
        clear.setWidth(viewer.x() - gap - frame.x());
    else if (G::midY(frame) > G::maxY(viewer))
        clear.setTop(G::maxY(viewer) + gap);
    if (clear.width() < smallest || clear.height() < smallest)
        return frame;
    return clear;
}

} // namespace

QRectF MarkingWorkspaceGeometry::fitPresetFrame(const QRectF& computed, const QSizeF& minimumSize,
                                                const QRectF& visible, const QRectF& mainViewer,
                                                const QList<QRectF>& others)
{
    const auto coversNothing = [&](const QRectF& frame) {
        if (overlaps(frame, mainViewer))
            return false;
        for (const QRectF& other : others) {
            if (overlaps(frame, other))
                return false;
        }
        return true;
    };
    const QSizeF tries[] = {minimumSize, QSizeF(minimumSize.width(), 0),
                            QSizeF(0, minimumSize.height())};
    for (const QSizeF& minimum : tries) {
        const QRectF grown = fitToScreen(computed, minimum, visible);
        if (coversNothing(grown))
            return grown;
    }
    return clearOfViewer(clampIntoVisibleFrame(computed, visible), mainViewer);
}

std::optional<QRectF> MarkingWorkspaceGeometry::refitFrame(const QRectF& a, const QRectF& f,
                                                           const QRectF& v)
{
    if (!a.intersects(f))
        return std::nullopt;
    const double m = refitMargin;
    double x = maxX(f) + m;
    if (x + a.width() > maxX(v) - m)
        x = f.x() - m - a.width();
    if (x < v.x() + m)
        x = maxX(v) - m - a.width();
    x = std::max(v.x() + m, std::min(maxX(v) - m - a.width(), x));
    const double y = std::max(v.y() + m, std::min(maxY(v) - m - a.height(), a.y()));
    if (std::fabs(x - a.x()) < 1 && std::fabs(y - a.y()) < 1)
        return std::nullopt;
    return QRectF(x, y, a.width(), a.height());
}

QRectF MarkingWorkspaceGeometry::topLeadingHalfFrame(const QRectF& v)
{
    const double w = std::min(v.width(), std::max(0.5 * v.width(), 400.0));
    const double h = std::min(v.height(), std::max(0.5 * v.height(), 400.0));
    return QRectF(v.x(), maxY(v) - h, w, h);
}

QRectF MarkingWorkspaceGeometry::viewerSizeOptionFrame(MarkingViewerSizeOption option,
                                                       const QRectF& v)
{
    auto sized = [&](double share) {
        return QSizeF(std::min(v.width(), std::max(share * v.width(), 400.0)),
                      std::min(v.height(), std::max(share * v.height(), 400.0)));
    };
    auto centred = [&](const QSizeF& size) {
        return QRectF(v.x() + (v.width() - size.width()) / 2,
                      v.y() + (v.height() - size.height()) / 2, size.width(), size.height());
    };
    switch (option) {
    case MarkingViewerSizeOption::half:
        return centred(sized(0.5));
    case MarkingViewerSizeOption::threeQuarters:
        return centred(sized(0.75));
    case MarkingViewerSizeOption::topLeadingHalf:
        return topLeadingHalfFrame(v);
    case MarkingViewerSizeOption::full:
    case MarkingViewerSizeOption::fitScreen:
        break;
    }
    return v;
}

std::optional<QRectF> MarkingWorkspaceGeometry::fittedButtonPanelFrame(const QRectF& current,
                                                                       const QSizeF& fittingSize,
                                                                       const QSizeF& windowMinimum,
                                                                       const QRectF& visible,
                                                                       QSizeF* neededSize)
{
    const QSizeF needed(std::max(windowMinimum.width(), std::ceil(fittingSize.width()) + 48),
                        std::max(windowMinimum.height(), std::ceil(fittingSize.height()) + 36));
    if (neededSize)
        *neededSize = needed;
    if (current.width() >= needed.width() && current.height() >= needed.height())
        return std::nullopt;
    const QRectF grown(current.x(), current.y(), std::max(current.width(), needed.width()),
                       std::max(current.height(), needed.height()));
    return clampIntoVisibleFrame(grown, visible);
}

QRectF MarkingWorkspaceGeometry::defaultButtonPanelEditFrame(const QRectF& v,
                                                             const std::optional<QRectF>& anchor)
{
    const double width = editWindowDefaultSize.width();
    const double height = editWindowDefaultSize.height();
    if (anchor) {
        const QRectF& a = *anchor;
        double x = a.x() - width - 12;
        if (x < v.x() + 8)
            x = std::min(maxX(v) - width - 8, maxX(a) + 12);
        const double y = std::max(v.y() + 8, std::min(maxY(v) - height - 8, midY(a) - height / 2));
        return QRectF(x, y, width, height);
    }
    const double w = std::min(v.width(), width);
    const double h = std::min(v.height(), height);
    const double x = std::max(v.x(), std::min(maxX(v) - w, midX(v) - width / 2));
    const double y = std::max(v.y(), std::min(maxY(v) - h, midY(v) - height / 2));
    return QRectF(x, y, w, h);
}

QRectF MarkingWorkspaceGeometry::clampButtonPanelEditFrame(const QRectF& r, const QRectF& v)
{
    const double width =
        r.width() < editWindowMinimumSize.width() ? editWindowDefaultSize.width() : r.width();
    const double height =
        r.height() < editWindowMinimumSize.height() ? editWindowDefaultSize.height() : r.height();
    return clampIntoVisibleFrame(QRectF(r.x(), r.y(), width, height), v);
}

std::optional<QRectF>
MarkingWorkspaceGeometry::minimumEditWindowFrame(const QRectF& current,
                                                 const std::optional<QRectF>& visible)
{
    const bool narrow = current.width() < editWindowMinimumSize.width();
    const bool low = current.height() < editWindowMinimumSize.height();
    if (!narrow && !low)
        return std::nullopt;
    const QRectF repaired(current.x(), current.y(),
                          narrow ? editWindowDefaultSize.width() : current.width(),
                          low ? editWindowDefaultSize.height() : current.height());
    if (!visible)
        return repaired;
    return clampIntoVisibleFrame(repaired, *visible);
}

namespace {

bool within(const QRectF& a, const QRectF& b, double points)
{
    return std::fabs(a.x() - b.x()) < points && std::fabs(a.y() - b.y()) < points &&
           std::fabs(a.width() - b.width()) < points && std::fabs(a.height() - b.height()) < points;
}

} // namespace

bool MarkingAskedFrame::isSame(const QRectF& a, const QRectF& b)
{
    return within(a, b, tolerance);
}

bool MarkingAskedFrame::isUnzoomAnswered(const QSizeF& zoomed, const std::optional<QSizeF>& normal,
                                         const QSizeF& now)
{
    const auto close = [](double a, double b) { return std::fabs(a - b) < tolerance; };
    // A normal size that is the zoomed one was read while zoomed: it tells nothing.
    const bool normalKnown = normal && !(close(normal->width(), zoomed.width()) &&
                                         close(normal->height(), zoomed.height()));
    const auto sideAnswered = [&](double zoomedSide, double normalSide, double nowSide) {
        if (normalKnown && close(normalSide, zoomedSide))
            return true;
        return !close(nowSide, zoomedSide);
    };
    return sideAnswered(zoomed.width(), normalKnown ? normal->width() : 0, now.width()) &&
           sideAnswered(zoomed.height(), normalKnown ? normal->height() : 0, now.height());
}

bool MarkingAskedFrame::ask(const QRectF& before, const QRectF& asked)
{
    if (within(before, asked, tolerance))
        return false;
    m_asked = asked;
    return true;
}

std::optional<QRectF> MarkingAskedFrame::endWait(const QRectF& reported)
{
    const std::optional<QRectF> asked = std::exchange(m_asked, std::nullopt);
    if (!asked || within(reported, *asked, tolerance))
        return std::nullopt;
    return reported;
}
