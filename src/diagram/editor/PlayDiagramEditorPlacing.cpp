#include "diagram/editor/PlayDiagramEditorState.h"

#include "model/PlayDiagramCanvasGeometry.h"
#include "platform/Localization.h"

#include <algorithm>

namespace {

constexpr double minimumZoneSide = 0.02;
constexpr double trapezoidInset = 0.18;
constexpr double minimumTextFontSize = 10.0;
constexpr double maximumTextFontSize = 64.0;

PlayZoneVertex vertex(double x, double y)
{
    return {std::clamp(x, 0.0, 1.0), std::clamp(y, 0.0, 1.0)};
}

} // namespace

QList<PlayZoneVertex> zoneDraftVertices(PlayZoneKind kind, QPointF origin, QPointF current)
{
    const double minX = std::min(origin.x(), current.x());
    const double maxX = std::max(origin.x(), current.x());
    const double minY = std::min(origin.y(), current.y());
    const double maxY = std::max(origin.y(), current.y());
    const double w = std::max(maxX - minX, minimumZoneSide);
    const double h = std::max(maxY - minY, minimumZoneSide);
    const double x = std::min(std::max(minX, 0.0), 1.0 - w);
    const double y = std::min(std::max(minY, 0.0), 1.0 - h);
    if (kind == PlayZoneKind::trapezoid) {
        const double inset = trapezoidInset * w;
        return {vertex(x + inset, y), vertex(x + w - inset, y), vertex(x + w, y + h),
                vertex(x, y + h)};
    }
    return {vertex(x, y), vertex(x + w, y), vertex(x + w, y + h), vertex(x, y + h)};
}

void PlayDiagramEditorState::updateZoneDraft(QPointF location, QPointF startLocation,
                                             double distance)
{
    const std::optional<QPointF> s = normalizedCourtPoint(startLocation, canvasSize);
    const std::optional<QPointF> c = normalizedCourtPoint(location, canvasSize);
    if (!s || !c)
        return;
    if (!zoneDragStartNorm)
        zoneDragStartNorm = *s;
    if (distance < dragThreshold)
        return;
    PlayZone zone;
    zone.id = QUuid::createUuid();
    zone.kind = zoneKind;
    zone.vertices = zoneDraftVertices(zoneKind, *zoneDragStartNorm, *c);
    if (bindings.defaultLineColorHex)
        zone.colorHex = bindings.defaultLineColorHex.value();
    zone.opacity = PlayZone::defaultOpacity;
    zoneDraft = zone;
}

void PlayDiagramEditorState::commitZoneDraft()
{
    if (!zoneDraft)
        return;
    const PlayZone zone = *zoneDraft;
    undoStack.record(play());
    updateCurrentStep(true, true, [&zone](PlayStep& step) { step.zones.append(zone); });
    setSelection({PlayDiagramSelection::zone(zone.id)});
}

std::optional<PlayHandoff> PlayDiagramEditorState::handoffAt(QPointF norm) const
{
    const PlayStep step = currentStep();
    const std::optional<PlayHandoffPair> pair = step.suggestedHandoff(norm);
    if (!pair)
        return std::nullopt;
    const QPointF position =
        step.midpointBetweenPlayers(pair->fromPlayerId, pair->toPlayerId).value_or(norm);
    PlayHandoff handoff;
    handoff.id = QUuid::createUuid();
    handoff.normX = position.x();
    handoff.normY = position.y();
    handoff.fromPlayerId = pair->fromPlayerId;
    handoff.toPlayerId = pair->toPlayerId;
    if (bindings.defaultLineColorHex)
        handoff.colorHex = bindings.defaultLineColorHex.value();
    return handoff;
}

void PlayDiagramEditorState::updateHandoffHoverPreview(QPointF location)
{
    const std::optional<QPointF> p = normalizedCourtPoint(location, canvasSize);
    if (tool != PlayDiagramTool::handoff || !p) {
        handoffHoverPreview.reset();
        return;
    }
    handoffHoverPreview = handoffAt(*p);
}

void PlayDiagramEditorState::handleHandoffDrag(QPointF location, QPointF startLocation,
                                               double distance)
{
    if (!dragSession) {
        std::optional<PlayDiagramSelection> hit = currentStep().hitTest(startLocation, canvasSize);
        if (hit && hit->kind != PlayDiagramSelectionKind::handoff)
            hit.reset();
        dragSession = CanvasDragSession{CanvasDrag::Armed{startLocation, hit}};
        return;
    }
    if (distance < dragThreshold)
        return;
    if (auto* armed = std::get_if<CanvasDrag::Armed>(&*dragSession)) {
        if (!armed->hit)
            return;
        const PlayDiagramSelection handoff = *armed->hit;
        setSelection({handoff});
        dragSession = CanvasDragSession{
            CanvasDrag::MovingSelection{startLocation, currentStep().makeMoveSnapshot({handoff})}};
        recordUndoOnceForGesture();
        return;
    }
    if (auto* moving = std::get_if<CanvasDrag::MovingSelection>(&*dragSession)) {
        recordUndoOnceForGesture();
        const std::optional<QPointF> p = normalizedCourtPoint(location, canvasSize);
        const std::optional<QPointF> a = normalizedCourtPoint(moving->anchor, canvasSize);
        if (!p || !a || !hasCurrentStep())
            return;
        Play current = play();
        current.steps[stepIndex].applyMoveSnapshot(moving->snapshot, *p - *a);
        bindings.play.write(std::move(current));
    }
}

void PlayDiagramEditorState::handleHandoffRelease(QPointF location, bool isClick,
                                                  const std::optional<CanvasDragSession>& released)
{
    if (released && std::holds_alternative<CanvasDrag::MovingSelection>(*released))
        return;
    const auto hit = currentStep().hitTest(location, canvasSize);
    if (isClick && hit && hit->kind == PlayDiagramSelectionKind::handoff) {
        selectFromClick(hit, shiftHeld());
        return;
    }
    if (const std::optional<QPointF> p = normalizedCourtPoint(location, canvasSize))
        placeHandoff(*p);
}

void PlayDiagramEditorState::placeHandoff(QPointF norm)
{
    if (reviewPlayMode)
        return;
    const std::optional<PlayHandoff> handoff = handoffAt(norm);
    if (!handoff)
        return;
    undoStack.record(play());
    updateCurrentStep(true, true, [&handoff](PlayStep& step) { step.handoffs.append(*handoff); });
    setSelection({PlayDiagramSelection::handoff(handoff->id)});
    handoffHoverPreview.reset();
}

void PlayDiagramEditorState::handleTextToolClick(QPointF location)
{
    const std::optional<QPointF> p = normalizedCourtPoint(location, canvasSize);
    if (!p)
        return;
    const auto hit = currentStep().hitTest(location, canvasSize);
    if (hit && hit->kind == PlayDiagramSelectionKind::text) {
        if (!handleTextClick(hit->id, location))
            setSelection({*hit});
        return;
    }
    placeTextAnnotation(*p);
}

PlayTextAnnotation PlayDiagramEditorState::newTextAnnotation(QPointF norm) const
{
    const PlayDiagramEditorTypography typography = defaultTypography();
    PlayTextAnnotation text;
    text.id = QUuid::createUuid();
    text.text = localizedAppString(QStringLiteral("diagram.texto"));
    text.normX = std::clamp(norm.x(), 0.0, 1.0);
    text.normY = std::clamp(norm.y(), 0.0, 1.0);
    text.widthNorm = 0.28;
    text.heightNorm = 0.1;
    if (bindings.defaultLineColorHex)
        text.colorHex = bindings.defaultLineColorHex.value();
    text.fontSize = std::clamp(typography.size, minimumTextFontSize, maximumTextFontSize);
    text.fontWeight = typography.weight;
    text.fontDesign = typography.design;
    text.isItalic = false;
    text.isUnderline = false;
    text.alignment = PlayDiagramTextAlignment::leading;
    return text;
}

void PlayDiagramEditorState::placeTextAnnotation(QPointF norm)
{
    if (reviewPlayMode)
        return;
    const PlayTextAnnotation text = newTextAnnotation(norm);
    undoStack.record(play());
    updateCurrentStep(true, true, [&text](PlayStep& step) { step.texts.append(text); });
    setSelection({PlayDiagramSelection::text(text.id)});
    openTextEditor(text.id, true);
}
