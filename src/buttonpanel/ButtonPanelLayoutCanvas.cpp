#include "buttonpanel/ButtonPanelLayoutModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Nearest multiple of `step`, halves away from zero.
double roundedToStep(double value, double step)
{
    return std::round(value / step) * step;
}

QRectF rectOf(const CGRectCodable& frame)
{
    return {frame.originX, frame.originY, frame.width, frame.height};
}

// Candidates examined in a fixed order: the first pair at the smallest distance wins.
struct AxisSnap {
    bool found = false;
    double offset = 0;
    double guide = 0;
};

AxisSnap bestSnap(const std::vector<double>& candidates, const double (&edges)[3], double threshold)
{
    AxisSnap snap;
    double best = std::numeric_limits<double>::infinity();
    for (const double candidate : candidates) {
        for (const double edge : edges) {
            const double distance = std::abs(candidate - edge);
            if (distance <= threshold && distance < best) {
                best = distance;
                snap = {true, candidate - edge, candidate};
            }
        }
    }
    return snap;
}

// The order in which candidates are examined is free; distinct values suffice.
void makeDistinct(std::vector<double>& values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

} // namespace

QRectF ButtonPanelLayoutModel::contentBounds() const
{
    if (m_buttons.isEmpty())
        return {};
    QRectF bounds = rectOf(m_buttons.first().frame);
    for (const ButtonDefinition& button : m_buttons) {
        const QRectF frame = rectOf(button.frame);
        // QRectF::united skips empty rectangles; the union takes every frame.
        const double left = std::min(bounds.left(), frame.left());
        const double top = std::min(bounds.top(), frame.top());
        const double right = std::max(bounds.right(), frame.right());
        const double bottom = std::max(bounds.bottom(), frame.bottom());
        bounds = QRectF(left, top, right - left, bottom - top);
    }
    return bounds;
}

QSizeF ButtonPanelLayoutModel::canvasContentSize(const QSizeF& hostSize) const
{
    if (m_viewerOverlayScalesWithHostSize)
        return {std::max(hostSize.width(), 1.0), std::max(hostSize.height(), 1.0)};
    double width = std::max(hostSize.width(), 320.0);
    double height = std::max(hostSize.height(), 320.0);
    if (!m_buttons.isEmpty()) {
        const QRectF bounds = contentBounds();
        width = std::max(width, bounds.right() + 80);
        height = std::max(height, bounds.bottom() + 80);
    }
    return {width, height};
}

ButtonPanelDisplayTransform
ButtonPanelLayoutModel::overlayDisplayTransform(const QSizeF& hostSize) const
{
    if (!m_viewerOverlayScalesWithHostSize || !(hostSize.width() > 32) ||
        !(hostSize.height() > 32) || m_buttons.isEmpty())
        return {};
    const QRectF bounds = contentBounds();
    if (!(bounds.width() > 1) || !(bounds.height() > 1))
        return {};
    // The panel keeps its own origin: what must fit reaches from there (or from a button that
    // lies before it) to the farthest button, not just across the buttons' bounds.
    const double left = std::min(bounds.left(), 0.0);
    const double top = std::min(bounds.top(), 0.0);
    const double scale = std::min(std::max(hostSize.width() - 24, 1.0) / (bounds.right() - left),
                                  std::max(hostSize.height() - 24, 1.0) / (bounds.bottom() - top));
    if (!std::isfinite(scale) || scale <= 0)
        return {};
    const double shown = std::min(scale, 1.0);
    return {shown, 12 - left * shown, 12 - top * shown};
}

void ButtonPanelLayoutModel::beginCanvasManipulation(const QUuid& id)
{
    setCanvasManipulatingButtonId(id);
    if (!m_selectedButtonIds.contains(id) || m_selectedButtonIds.size() <= 1) {
        m_canvasLiveMoveOriginFrames = std::nullopt;
        return;
    }
    QHash<QUuid, CGRectCodable> origins;
    for (const ButtonDefinition& button : m_buttons) {
        if (m_selectedButtonIds.contains(button.id) && !origins.contains(button.id))
            origins.insert(button.id, button.frame);
    }
    m_canvasLiveMoveOriginFrames = origins;
}

void ButtonPanelLayoutModel::liveMoveSelection(const QUuid& id, double x, double y)
{
    if (!m_editingMode || !m_canvasLiveMoveOriginFrames ||
        m_canvasLiveMoveOriginFrames->isEmpty() || !m_selectedButtonIds.contains(id) ||
        m_selectedButtonIds.size() <= 1)
        return;
    const auto origin = m_canvasLiveMoveOriginFrames->constFind(id);
    if (origin == m_canvasLiveMoveOriginFrames->constEnd())
        return;
    const double dx = x - origin->originX;
    const double dy = y - origin->originY;
    if (std::abs(dx) <= 0.001 && std::abs(dy) <= 0.001)
        return;
    if (!m_activeAlignmentGuides.isEmpty())
        setActiveAlignmentGuides({});
    for (ButtonDefinition& button : m_buttons) {
        const auto start = m_canvasLiveMoveOriginFrames->constFind(button.id);
        if (start == m_canvasLiveMoveOriginFrames->constEnd() ||
            !m_selectedButtonIds.contains(button.id))
            continue;
        button.frame = {start->originX + dx, start->originY + dy, start->width, start->height};
    }
    republishButtons();
}

ButtonPanelLayoutModel::SnappedMove
ButtonPanelLayoutModel::snappedMoveFrame(const QUuid& id, const CGRectCodable& proposed) const
{
    const bool groupMove = m_selectedButtonIds.contains(id) && m_selectedButtonIds.size() > 1;
    std::vector<double> xs;
    std::vector<double> ys;
    xs.reserve(size_t(m_buttons.size()) * 3 + 1);
    ys.reserve(size_t(m_buttons.size()) * 3 + 1);
    for (const ButtonDefinition& button : m_buttons) {
        const bool excluded = groupMove ? m_selectedButtonIds.contains(button.id) : button.id == id;
        if (excluded)
            continue;
        const CGRectCodable& f = button.frame;
        xs.insert(xs.end(), {f.originX, f.originX + f.width / 2, f.originX + f.width});
        ys.insert(ys.end(), {f.originY, f.originY + f.height / 2, f.originY + f.height});
    }
    const QSizeF content = canvasContentSize(m_canvasSize);
    if (content.width() > 1)
        xs.push_back(content.width() / 2);
    if (content.height() > 1)
        ys.push_back(content.height() / 2);
    makeDistinct(xs);
    makeDistinct(ys);

    const double xEdges[3] = {proposed.originX, proposed.originX + proposed.width / 2,
                              proposed.originX + proposed.width};
    const double yEdges[3] = {proposed.originY, proposed.originY + proposed.height / 2,
                              proposed.originY + proposed.height};
    const AxisSnap snapX = bestSnap(xs, xEdges, snapAlignThreshold);
    const AxisSnap snapY = bestSnap(ys, yEdges, snapAlignThreshold);

    SnappedMove result;
    result.frame = proposed;
    if (snapX.found) {
        result.frame.originX = proposed.originX + snapX.offset;
        result.guides.append(AlignmentGuideItem::vertical(snapX.guide));
    } else {
        result.frame.originX = roundedToStep(proposed.originX, snapGridStep);
    }
    if (snapY.found) {
        result.frame.originY = proposed.originY + snapY.offset;
        result.guides.append(AlignmentGuideItem::horizontal(snapY.guide));
    } else {
        result.frame.originY = roundedToStep(proposed.originY, snapGridStep);
    }
    return result;
}

void ButtonPanelLayoutModel::applySnappedMove(qsizetype index, const QUuid& id,
                                              const CGRectCodable& snapped, double dx, double dy)
{
    if (!m_selectedButtonIds.contains(id) || m_selectedButtonIds.size() <= 1) {
        m_buttons[index].frame = snapped;
        return;
    }
    QSet<QUuid> moved;
    for (ButtonDefinition& button : m_buttons) {
        if (!m_selectedButtonIds.contains(button.id) || moved.contains(button.id))
            continue;
        moved.insert(button.id);
        if (button.id == id) {
            button.frame = snapped;
        } else {
            const CGRectCodable& f = button.frame;
            button.frame = {f.originX + dx, f.originY + dy, f.width, f.height};
        }
    }
}

void ButtonPanelLayoutModel::commitCanvasFrame(const QUuid& id, const CGRectCodable& frame)
{
    const qsizetype index = indexOfButton(id);
    if (index < 0)
        return;
    const CGRectCodable old = m_buttons[index].frame;
    const bool isMove =
        std::abs(frame.width - old.width) <= 0.35 && std::abs(frame.height - old.height) <= 0.35;
    if (isMove) {
        const SnappedMove snapped = snappedMoveFrame(id, frame);
        setActiveAlignmentGuides(snapped.guides);
        const double dx = snapped.frame.originX - old.originX;
        const double dy = snapped.frame.originY - old.originY;
        if (std::hypot(dx, dy) < 1e-9)
            return;
        applySnappedMove(index, id, snapped.frame, dx, dy);
        republishButtons();
        return;
    }
    setActiveAlignmentGuides({});
    const double width = std::max(roundedToStep(frame.width, 4), minButtonWidth);
    const double height = std::max(roundedToStep(frame.height, 4), minButtonHeight);
    ButtonDefinition& button = m_buttons[index];
    button.fontSize = scaledFontSize(button.fontSize, old.width, old.height, width, height);
    button.frame = {roundedToStep(frame.originX, snapGridStep),
                    roundedToStep(frame.originY, snapGridStep), width, height};
    republishButtons();
}

void ButtonPanelLayoutModel::endCanvasManipulation()
{
    m_canvasLiveMoveOriginFrames = std::nullopt;
    setCanvasManipulatingButtonId(std::nullopt);
    setActiveAlignmentGuides({});
    saveCurrentLayout();
}
