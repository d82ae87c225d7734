#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class UserDefaults;

// The frame of the window in which a button panel is edited: the palette of the home editor and
// the edit window of the marking workspace share it, so both open where either was last left.
// Frames are in bottom-left screen coordinates, title bar included.

// "quillmere.marking.buttonPanelEditFrame"
extern const QString buttonPanelEditFrameKey;
inline constexpr QSizeF buttonPanelEditWindowMinimumSize{336, 520};
inline constexpr QSizeF buttonPanelEditWindowDefaultSize{360, 620};

// Stores the frame as one JSON object {"originX", "originY", "width", "height"}; a frame that
// cannot be written (a non-finite number) stores nothing.
void saveButtonPanelEditFrame(UserDefaults& defaults, const QRectF& frame);
// The stored frame; none when nothing usable is stored.
std::optional<QRectF> storedButtonPanelEditFrame(const UserDefaults& defaults);

// The frame grown to the minimum size, shrunk to the visible frame (the visible size wins over
// the minimum) and moved inside it.
QRectF clampWindowFrame(const QRectF& frame, const QSizeF& minimumSize, const QRectF& visible);

// Where the home editor's palette opens: the stored frame clamped into the visible frame; else
// beside the canvas window (12 points to its right, or to its left where the right has no room),
// centred on its height; else 24 points in from the right edge, centred vertically.
QRectF loadButtonPanelEditFrame(const UserDefaults& defaults,
                                const std::optional<QRectF>& canvasFrame, const QRectF& visible);
