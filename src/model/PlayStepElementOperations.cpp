#include "model/PlayStep.h"

#include "model/PlayStepSupport.h"

#include <algorithm>
#include <cmath>

// Operations of the editor on one element of a step, named by a selection.

namespace {

template <class Element> void removeAllWithId(QList<Element>& elements, const QUuid& id)
{
    elements.removeIf([&](const Element& element) { return element.id == id; });
}

template <class Element>
void insertSelections(QSet<PlayDiagramSelection>& set, const QList<Element>& elements,
                      PlayDiagramSelectionKind kind)
{
    for (const Element& element : elements)
        set.insert({kind, element.id});
}

// a when v <= a or v is not a number, b when v > b, else v.
double clampLow(double v, double a, double b)
{
    if (!(v > a))
        return a;
    return v > b ? b : v;
}

} // namespace

std::optional<PlayDiagramStrokeLink> strokeLinkOfSelection(const PlayDiagramSelection& selection)
{
    switch (selection.kind) {
    case PlayDiagramSelectionKind::movement:
        return PlayDiagramStrokeLink::movement(selection.id);
    case PlayDiagramSelectionKind::screen:
        return PlayDiagramStrokeLink::screen(selection.id);
    case PlayDiagramSelectionKind::dribble:
        return PlayDiagramStrokeLink::dribble(selection.id);
    default:
        return std::nullopt;
    }
}

PlayDiagramSelection selectionOfStrokeLink(const PlayDiagramStrokeLink& link)
{
    switch (link.kind) {
    case PlayDiagramStrokeLinkKind::movement:
        return PlayDiagramSelection::movement(link.id);
    case PlayDiagramStrokeLinkKind::screen:
        return PlayDiagramSelection::screen(link.id);
    case PlayDiagramStrokeLinkKind::dribble:
        return PlayDiagramSelection::dribble(link.id);
    }
    return PlayDiagramSelection::movement(link.id);
}

QSet<PlayDiagramSelection> PlayStep::allElementSelections() const
{
    QSet<PlayDiagramSelection> set;
    insertSelections(set, players, PlayDiagramSelectionKind::player);
    insertSelections(set, movements, PlayDiagramSelectionKind::movement);
    insertSelections(set, passes, PlayDiagramSelectionKind::pass);
    insertSelections(set, screens, PlayDiagramSelectionKind::screen);
    insertSelections(set, dribbles, PlayDiagramSelectionKind::dribble);
    insertSelections(set, handoffs, PlayDiagramSelectionKind::handoff);
    insertSelections(set, zones, PlayDiagramSelectionKind::zone);
    insertSelections(set, texts, PlayDiagramSelectionKind::text);
    return set;
}

void PlayStep::setElementColor(const QString& colorHex, const PlayDiagramSelection& selection)
{
    const auto apply = [&](auto& elements) {
        if (auto* element = firstWithId(elements, selection.id))
            element->colorHex = colorHex;
    };
    switch (selection.kind) {
    case PlayDiagramSelectionKind::player:
        return apply(players);
    case PlayDiagramSelectionKind::movement:
        return apply(movements);
    case PlayDiagramSelectionKind::pass:
        return apply(passes);
    case PlayDiagramSelectionKind::screen:
        return apply(screens);
    case PlayDiagramSelectionKind::dribble:
        return apply(dribbles);
    case PlayDiagramSelectionKind::handoff:
        return apply(handoffs);
    case PlayDiagramSelectionKind::zone:
        return apply(zones);
    case PlayDiagramSelectionKind::text:
        return apply(texts);
    }
}

void PlayStep::resizeTextAnnotation(const QUuid& textId, PlayTextResizeCorner corner,
                                    const std::optional<PlayTextAnnotation>& baseline, double x,
                                    double y)
{
    PlayTextAnnotation* text = firstWithId(texts, textId);
    if (!text)
        return;
    const double px = clampLow(x, 0, 1);
    const double py = clampLow(y, 0, 1);
    const double left = text->normX;
    const double right = text->normX + text->widthNorm;
    const double top = text->normY;
    const double bottom = text->normY + text->heightNorm;
    const bool leftCorner =
        corner == PlayTextResizeCorner::topLeft || corner == PlayTextResizeCorner::bottomLeft;
    const bool topCorner =
        corner == PlayTextResizeCorner::topLeft || corner == PlayTextResizeCorner::topRight;
    const double newLeft = leftCorner ? std::min(right - 0.08, px) : left;
    const double width = leftCorner ? right - newLeft : std::max(left + 0.08, px) - left;
    const double newTop = topCorner ? std::min(bottom - 0.04, py) : top;
    const double height = topCorner ? bottom - newTop : std::max(top + 0.04, py) - top;
    const double widthNorm = std::min(std::max(width, 0.08), 0.9);
    const double heightNorm = std::min(std::max(height, 0.04), 0.9);
    // A box whose numbers are not finite stays as it is rather than becoming unreadable.
    if (!std::isfinite(newLeft) || !std::isfinite(newTop) || !std::isfinite(widthNorm) ||
        !std::isfinite(heightNorm))
        return;
    text->widthNorm = widthNorm;
    text->heightNorm = heightNorm;
    text->normX = std::min(std::max(newLeft, 0.0), 1 - widthNorm);
    text->normY = std::min(std::max(newTop, 0.0), 1 - heightNorm);
    if (baseline) {
        const double d0 = std::max(std::hypot(baseline->widthNorm, baseline->heightNorm), 0.0001);
        const double scaled = baseline->fontSize * std::hypot(widthNorm, heightNorm) / d0;
        text->fontSize = clampLow(scaled, 10, 64);
    }
}

void PlayStep::removeElement(const PlayDiagramSelection& selection)
{
    const QUuid& id = selection.id;
    switch (selection.kind) {
    case PlayDiagramSelectionKind::player:
        removeAllWithId(players, id);
        removePlayerStrokes(id, true);
        passes.removeIf(
            [&](const PlayPass& pass) { return pass.fromPlayerId == id || pass.toPlayerId == id; });
        handoffs.removeIf([&](const PlayHandoff& handoff) {
            return handoff.fromPlayerId == id || handoff.toPlayerId == id;
        });
        return;
    case PlayDiagramSelectionKind::movement:
        return removeAllWithId(movements, id);
    case PlayDiagramSelectionKind::pass:
        return removeAllWithId(passes, id);
    case PlayDiagramSelectionKind::screen:
        return removeAllWithId(screens, id);
    case PlayDiagramSelectionKind::dribble:
        return removeAllWithId(dribbles, id);
    case PlayDiagramSelectionKind::handoff:
        return removeAllWithId(handoffs, id);
    case PlayDiagramSelectionKind::zone:
        return removeAllWithId(zones, id);
    case PlayDiagramSelectionKind::text:
        return removeAllWithId(texts, id);
    }
}

std::optional<PlayChainableStrokeEnd> PlayStep::chainableStrokeEnd(QPointF canvasPoint,
                                                                   QSizeF canvasSize) const
{
    const PlayDiagramCourtSquare square = PlayDiagramCourtSquare::inSpace(canvasSize);
    if (!(square.side > 0))
        return std::nullopt;
    std::optional<PlayChainableStrokeEnd> best;
    double bestDistance = 0.0;
    const auto visit = [&](const auto& strokes, PlayDiagramStrokeLinkKind kind) {
        for (const auto& stroke : strokes) {
            const PlayDiagramStrokeLink link{kind, stroke.id};
            if (hasContinuation(link))
                continue;
            const QPointF end = square.canvasPoint(stroke.storedEnd());
            const double d = std::hypot(canvasPoint.x() - end.x(), canvasPoint.y() - end.y());
            if (!(d <= 24))
                continue;
            if (!best || d < bestDistance) {
                best = PlayChainableStrokeEnd{link, end};
                bestDistance = d;
            }
        }
    };
    visit(movements, PlayDiagramStrokeLinkKind::movement);
    visit(dribbles, PlayDiagramStrokeLinkKind::dribble);
    return best;
}
