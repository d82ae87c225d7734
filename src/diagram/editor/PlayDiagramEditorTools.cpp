#include "diagram/editor/PlayDiagramEditorTools.h"

#include "model/PlayStepStyling.h"

#include <algorithm>
#include <cmath>

namespace {

std::optional<PlayDiagramSelection> onlySelection(const PlayDiagramEditorState& editor)
{
    if (editor.selectedElements.size() != 1)
        return std::nullopt;
    return *editor.selectedElements.cbegin();
}

template <class List>
auto firstWithId(const List& list, const QUuid& id) -> decltype(&list.first())
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&id](const auto& element) { return element.id == id; });
    return found == list.end() ? nullptr : &*found;
}

template <class List>
std::optional<QString> colorOf(const List& list, const QUuid& id)
{
    if (const auto* element = firstWithId(list, id))
        return element->colorHex;
    return std::nullopt;
}

} // namespace

PlayDiagramTypographySettings defaultTypographySettings(const PlayDiagramEditorState& editor)
{
    const PlayDiagramEditorTypography defaults = editor.defaultTypography();
    return {defaults.size, defaults.weight, defaults.design};
}

PlayDiagramTypographySettings selectionTypography(const PlayDiagramEditorState& editor)
{
    const PlayDiagramTypographySettings defaults = defaultTypographySettings(editor);
    const std::optional<PlayDiagramSelection> only = onlySelection(editor);
    if (!only)
        return defaults;
    const PlayStep step = editor.currentStep();
    if (only->kind == PlayDiagramSelectionKind::player) {
        if (const PlayPlayer* player = step.player(only->id))
            return player->resolvedTypography(defaults);
    } else if (only->kind == PlayDiagramSelectionKind::text) {
        if (const PlayTextAnnotation* text = firstWithId(step.texts, only->id))
            return {text->fontSize, text->fontWeight, text->fontDesign};
    }
    return defaults;
}

QList<QUuid> selectedPlayerIds(const PlayDiagramEditorState& editor)
{
    QList<QUuid> ids;
    for (const PlayDiagramSelection& selection : editor.selectedElements) {
        if (selection.kind == PlayDiagramSelectionKind::player)
            ids.append(selection.id);
    }
    return ids;
}

QString typographyTitleKey(const PlayDiagramEditorState& editor)
{
    const qsizetype players = selectedPlayerIds(editor).size();
    if (players == 1)
        return QStringLiteral("diagram.tipografia.del.jugador");
    if (players >= 2)
        return QStringLiteral("diagram.tipografia.de.la.seleccion");
    return editor.selectedElements.isEmpty() ? QStringLiteral("diagram.tipografia.del.cuadro")
                                             : QStringLiteral("diagram.tipografia");
}

QString typographyHelpKey(const PlayDiagramEditorState& editor)
{
    if (editor.selectedElements.isEmpty())
        return QStringLiteral("diagram.cambia.tipografia.todos.jugadores.cuadro");
    return selectedPlayerIds(editor).isEmpty()
               ? QStringLiteral("diagram.selecciona.jugadores.para.cambiar.tipografia")
               : QStringLiteral("diagram.cambia.tipografia.jugadores.seleccionados");
}

bool applyTypographyToSelection(PlayDiagramEditorState& editor, std::optional<double> fontSize,
                                std::optional<PlayDiagramFontWeight> fontWeight,
                                std::optional<PlayDiagramFontDesign> fontDesign,
                                PlayDiagramTypographyWrite write)
{
    const PlayDiagramTypographySettings base = selectionTypography(editor);
    const PlayDiagramTypographySettings typography{fontSize.value_or(base.fontSize),
                                                   fontWeight.value_or(base.fontWeight),
                                                   fontDesign.value_or(base.fontDesign)};
    QList<QUuid> playerIds;
    QList<QUuid> textIds;
    if (editor.selectedElements.isEmpty()) {
        editor.bindings.playerFontSize.write(typography.fontSize);
        editor.bindings.playerFontWeight.write(typography.fontWeight);
        editor.bindings.playerFontDesign.write(typography.fontDesign);
        for (const PlayPlayer& player : editor.currentStep().players)
            playerIds.append(player.id);
    } else {
        playerIds = selectedPlayerIds(editor);
        for (const PlayDiagramSelection& selection : editor.selectedElements) {
            if (selection.kind == PlayDiagramSelectionKind::text)
                textIds.append(selection.id);
        }
        if (playerIds.isEmpty() && textIds.isEmpty())
            return false;
    }
    const auto change = [&](PlayStep& step) {
        applyTypography(step, playerIds, typography, textIds);
    };
    switch (write) {
    case PlayDiagramTypographyWrite::single:
        editor.commitStepEdit(change);
        break;
    case PlayDiagramTypographyWrite::dragFirst:
        if (!editor.reviewPlayMode)
            editor.undoStack.record(editor.play());
        editor.updateCurrentStep(false, true, change);
        break;
    case PlayDiagramTypographyWrite::dragContinued:
        editor.updateCurrentStep(false, true, change);
        break;
    }
    return true;
}

QString elementColorHex(const PlayDiagramEditorState& editor,
                        const PlayDiagramSelection& selection)
{
    const PlayStep step = editor.currentStep();
    std::optional<QString> own;
    switch (selection.kind) {
    case PlayDiagramSelectionKind::player:
        if (const PlayPlayer* player = step.player(selection.id))
            own = player->colorHex;
        return own.value_or(editor.bindings.defaultPlayerColorHex.value());
    case PlayDiagramSelectionKind::movement:
        own = colorOf(step.movements, selection.id);
        break;
    case PlayDiagramSelectionKind::pass:
        own = colorOf(step.passes, selection.id);
        break;
    case PlayDiagramSelectionKind::screen:
        own = colorOf(step.screens, selection.id);
        break;
    case PlayDiagramSelectionKind::dribble:
        own = colorOf(step.dribbles, selection.id);
        break;
    case PlayDiagramSelectionKind::handoff:
        own = colorOf(step.handoffs, selection.id);
        break;
    case PlayDiagramSelectionKind::zone:
        own = colorOf(step.zones, selection.id);
        break;
    case PlayDiagramSelectionKind::text:
        own = colorOf(step.texts, selection.id);
        break;
    }
    return own.value_or(editor.bindings.defaultLineColorHex.value());
}

QString selectionColorHex(const PlayDiagramEditorState& editor)
{
    if (const std::optional<PlayDiagramSelection> only = onlySelection(editor))
        return elementColorHex(editor, *only);
    return editor.bindings.defaultPlayerColorHex.value();
}

void applyColorToSelection(PlayDiagramEditorState& editor, const QString& colorHex)
{
    if (!editor.selectedElements.isEmpty()) {
        const QSet<PlayDiagramSelection> selection = editor.selectedElements;
        editor.commitStepEdit(
            [&](PlayStep& step) { setColorForSelections(step, selection, colorHex); });
        return;
    }
    editor.bindings.defaultPlayerColorHex.write(colorHex);
    editor.bindings.defaultLineColorHex.write(colorHex);
    const QSet<PlayDiagramSelection> everything = editor.currentStep().allElementSelections();
    if (everything.isEmpty() || editor.reviewPlayMode)
        return;
    editor.undoStack.record(editor.play());
    editor.updateCurrentStep(
        true, true, [&](PlayStep& step) { setColorForSelections(step, everything, colorHex); });
}

bool canApplyBallAction(const PlayDiagramEditorState& editor)
{
    return editor.ballActionTargetPlayerId().has_value();
}

QStringList ownPlacementLabels()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5")};
}

QStringList opponentPlacementLabels()
{
    return {QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("x3"),
            QStringLiteral("x4"), QStringLiteral("x5")};
}

void armPlayerPlacement(PlayDiagramEditorState& editor, const QString& label)
{
    editor.pendingPlayerLabel = label;
    editor.tool = PlayDiagramTool::select;
    editor.clearDrawingPreviews();
    editor.passComposerFromPlayerId.reset();
}

QList<double> diagramZoomPresets()
{
    return {40, 50, 65, 75, 100, 125, 150, 175, 200};
}

double clampedDiagramZoom(double percent)
{
    if (!std::isfinite(percent))
        return std::isnan(percent) ? 100.0
                                   : (percent > 0 ? diagramZoomMaximum : diagramZoomMinimum);
    return std::clamp(percent, diagramZoomMinimum, diagramZoomMaximum);
}

double adjustedDiagramZoom(double percent, double step)
{
    return clampedDiagramZoom(clampedDiagramZoom(percent) + step);
}

double zoomableCourtSide(QSizeF viewport, std::optional<double> fixedCourtWidth,
                         double zoomPercent)
{
    constexpr double smallest = 72.0;
    double base = fixedCourtWidth && std::isfinite(*fixedCourtWidth)
                      ? *fixedCourtWidth
                      : std::min(viewport.width() - 24.0, viewport.height() - 56.0);
    if (!(base >= smallest))
        base = smallest;
    const double zoom = std::isfinite(zoomPercent) ? zoomPercent : 100.0;
    const double side = base * zoom / 100.0;
    return side >= smallest ? side : smallest;
}

PlayDiagramZoomableCourtPlacement
zoomableCourtPlacement(QSizeF viewport, std::optional<double> fixedCourtWidth, double zoomPercent)
{
    PlayDiagramZoomableCourtPlacement placement;
    placement.side = zoomableCourtSide(viewport, fixedCourtWidth, zoomPercent);
    if (fixedCourtWidth && std::isfinite(*fixedCourtWidth))
        return placement;
    const double under = std::min(viewport.width() - 24.0, viewport.height() - 56.0);
    const double across = viewport.width() - 24.0 - zoomableCourtCaptionGap;
    const double beside =
        std::min(viewport.height() - 8.0, across - zoomableCourtCaptionBesideMinimumWidth);
    if (!(beside > under) || !(beside >= 72.0))
        return placement;
    const double zoom = std::isfinite(zoomPercent) ? zoomPercent : 100.0;
    placement.side = std::max(72.0, beside * zoom / 100.0);
    placement.captionBeside = true;
    placement.captionWidth = std::min(beside, across - beside);
    return placement;
}

double clipsReviewCourtSide(double availableWidth, std::optional<double> fixedCourtWidth)
{
    double side = std::isfinite(availableWidth) ? availableWidth : clipsReviewCourtMinimumSide;
    if (fixedCourtWidth && std::isfinite(*fixedCourtWidth))
        side = std::min(side, *fixedCourtWidth);
    return side >= clipsReviewCourtMinimumSide ? side : clipsReviewCourtMinimumSide;
}

double PlayDiagramPinchZoom::changed(double currentZoom, double magnification)
{
    if (!referenceZoom)
        referenceZoom = clampedDiagramZoom(currentZoom);
    if (!std::isfinite(magnification))
        return *referenceZoom;
    return clampedDiagramZoom(*referenceZoom * magnification);
}
