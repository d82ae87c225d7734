#pragma once

#include <QImage>
#include <QStringList>

class QWidget;

// What a coach sees of a window, for the tests that stand behind the pictures of the screens:
// every text of a label or a button shown whole, no control lying over another. Each check answers
// one line per fault (`label "Inicio" needs 64 px, has 40`), and nothing when the window is right.
// Only widgets are seen: what a canvas paints itself is checked through its own model.
namespace CoachView {

// The texts of the visible labels, buttons and fields under `root`, in tree order.
QStringList shownTexts(const QWidget& root);
// Visible labels and buttons whose text does not fit their place.
QStringList cutTexts(const QWidget& root);
// Pairs of visible controls (labels with text, buttons, fields, boxes, sliders) whose shown parts
// overlap; a control inside another is not counted.
QStringList overlappingControls(const QWidget& root);
// Pairs of visible sections that a layout (or a splitter) sets side by side and that lie over
// each other: a widget of fixed or minimum size keeps it when its layout has less room, and the
// next section is laid over it. Only the items of one layout are compared with each other (a
// nested layout counts as one item, all it holds); what a widget places by hand (controls over a
// video, a banner over a picture), a stack's pages and the items of one grid cell lie over each
// other on purpose.
QStringList sectionsLaidOver(const QWidget& root);
// Visible scroll areas whose content runs past their view in a direction where they cannot scroll
// to it: the bar of that direction is kept off (a wheel may still move it, with nothing to tell
// that more lies there), or its range is shorter than what lies past the view.
QStringList unreachableContents(const QWidget& root);
// Pairs of visible controls that share a parent widget (the items of one row, a button placed in
// a corner of a bar) and lie over each other, however they were placed: a grid cell they share or
// a hand-placed button is no excuse. The pages of a stack are not compared.
QStringList siblingControlsLaidOver(const QWidget& root);
// Visible controls (buttons, fields, boxes, sliders, labels with text) that a layout gives less
// width or height than their minimumSizeHint: what a layout squeezes when its widget has less
// room than the layout needs. Hidden, zero-sized and hand-placed controls are not judged, nor text
// editors, which scroll.
QStringList controlsSqueezed(const QWidget& root);

// Visible controls that what holds them shows only in part: a row or a section smaller than the
// control it places, a window that ends across it. A scroll area's view is no cut (what its
// content holds past the view is judged above), nor a section collapsed to nothing.
QStringList controlsCutOff(const QWidget& root);

// Fails the running test with the faults of both checks, then saves the picture (below).
void expectSeenWhole(QWidget& widget, const QString& name);

// scripts/pictures sets QM_PICTURES_DIR: the pictures go there as NAME.png for a person to look
// at. Without it nothing is written.
bool picturesWanted();
void savePicture(QWidget& widget, const QString& name);
void savePicture(const QImage& picture, const QString& name);

} // namespace CoachView
