#pragma once

#include "diagram/editor/PlayDiagramEditorState.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The widget-free side of the editor's tool menus (typography, colour, ball, positions, zoom):
// what they show and the edits they make, all through the editor state's edit road.

// --- Typography --------------------------------------------------------------------------------

// The typography the menu shows: the single selected player's or text's own, else the defaults.
PlayDiagramTypographySettings selectionTypography(const PlayDiagramEditorState& editor);
PlayDiagramTypographySettings defaultTypographySettings(const PlayDiagramEditorState& editor);
// The player entries of the selection, whether or not the step still has them.
QList<QUuid> selectedPlayerIds(const PlayDiagramEditorState& editor);
QString typographyTitleKey(const PlayDiagramEditorState& editor);
QString typographyHelpKey(const PlayDiagramEditorState& editor);

// How one typography value reaches the play: a single edit is one undo entry and one stamp; a
// slider drag records one snapshot at its first value, writes later values without an entry or
// a stamp, and its end stamps the play once.
enum class PlayDiagramTypographyWrite { single, dragFirst, dragContinued };

// Writes the typography (absent attributes keep what the menu shows) to the selected players and
// texts, or with nothing selected to the defaults and every player of the step. Returns whether
// the step edit ran (false when only strokes, zones or hand-offs are selected).
bool applyTypographyToSelection(PlayDiagramEditorState& editor, std::optional<double> fontSize,
                                std::optional<PlayDiagramFontWeight> fontWeight,
                                std::optional<PlayDiagramFontDesign> fontDesign,
                                PlayDiagramTypographyWrite write = PlayDiagramTypographyWrite::single);

inline constexpr double typographySliderMinimum = 12.0;
inline constexpr double typographySliderMaximum = 48.0;

// --- Colour and ball ---------------------------------------------------------------------------

QString elementColorHex(const PlayDiagramEditorState& editor,
                        const PlayDiagramSelection& selection);
QString selectionColorHex(const PlayDiagramEditorState& editor);
// Recolours the selection (one undo entry), or with nothing selected changes both default
// colours and recolours everything on the step.
void applyColorToSelection(PlayDiagramEditorState& editor, const QString& colorHex);
bool canApplyBallAction(const PlayDiagramEditorState& editor);

// --- Positions palette -------------------------------------------------------------------------

QStringList ownPlacementLabels();
QStringList opponentPlacementLabels();
// Arms the label for the next click on the court, in the select tool, with no drawing left.
void armPlayerPlacement(PlayDiagramEditorState& editor, const QString& label);

// --- Zoom --------------------------------------------------------------------------------------

inline constexpr double diagramZoomMinimum = 40.0;
inline constexpr double diagramZoomMaximum = 200.0;
QList<double> diagramZoomPresets();
// The zoom in its range; a value that is not a number reads as 100.
double clampedDiagramZoom(double percent);
double adjustedDiagramZoom(double percent, double step);

// --- Court area (side of the zoomable court) ---------------------------------------------------

// The court's side in a viewport: the fixed width or min(W - 24, H - 56), at least 72, times the
// zoom, at least 72.
double zoomableCourtSide(QSizeF viewport, std::optional<double> fixedCourtWidth,
                         double zoomPercent);

// Where the zoomable court puts the court and the step's caption bar. Under the court the bar
// costs the court its height, so in a viewport wide enough for both side by side (a short window
// with room to spare across) the bar goes beside the court and the court takes the viewport's
// height. With a fixed court width the bar stays under it.
struct PlayDiagramZoomableCourtPlacement {
    double side = 0.0;          // as zoomableCourtSide gives it, or the side beside the bar
    bool captionBeside = false; // right of the court, its bottom on the court's bottom
    double captionWidth = 0.0;  // beside the court: what is left across, at most the court's side
};
inline constexpr double zoomableCourtCaptionBesideMinimumWidth = 180.0;
inline constexpr double zoomableCourtCaptionGap = 12.0;
PlayDiagramZoomableCourtPlacement
zoomableCourtPlacement(QSizeF viewport, std::optional<double> fixedCourtWidth, double zoomPercent);

// The court's side in the clips-review layout: the width the column gives it, at most the fixed
// width when there is one, at least 72.
inline constexpr double clipsReviewCourtMinimumSide = 72.0;
double clipsReviewCourtSide(double availableWidth, std::optional<double> fixedCourtWidth);

// A pinch relative to the zoom at its start.
struct PlayDiagramPinchZoom {
    std::optional<double> referenceZoom;

    // The zoom for the magnification since the pinch began, within 40 to 200.
    double changed(double currentZoom, double magnification);
    void ended() { referenceZoom.reset(); }
};
