#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QWidget;
class UserDefaults;

// The stored frame of the home layout editor's canvas window, and the size rule of the palette
// window (whose frame is the shared edit-window frame of ButtonPanelEditFrame.h). Frames are in
// bottom-left screen coordinates, title bar included.

extern const QString homeButtonPanelCanvasFrameKey; // "quillmere.home.buttonPanelCanvasFrame"
inline constexpr QSizeF homeCanvasWindowMinimumSize{720, 420};
inline constexpr QSizeF homeCanvasWindowDefaultSize{960, 680};

// A frame that cannot be written (a non-finite number) stores nothing.
void saveHomeButtonPanelCanvasFrame(UserDefaults& defaults, const QRectF& frame);
// The stored frame fitted into the visible frame, else 960 × 680 centred on it.
QRectF loadHomeButtonPanelCanvasFrame(const UserDefaults& defaults, const QRectF& visible);

// The frame a too small edit window gets: 360 wide when narrower than 336, 620 high when lower
// than 520, the origin kept, then fitted into the visible frame when there is one. None when the
// frame is large enough.
std::optional<QRectF> enlargedButtonPanelEditFrame(const QRectF& frame,
                                                   const std::optional<QRectF>& visible);
// The same applied to a window on its screen.
void ensureButtonPanelEditWindowMinimumSize(QWidget* window);
