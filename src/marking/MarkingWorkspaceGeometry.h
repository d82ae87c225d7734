#pragma once

#include "marking/MarkingWorkspaceKinds.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <utility>

// Where the windows of the marking workspace go, as pure functions. Every rectangle is
// (x, y, width, height) with the origin at the bottom left of the screen and y growing upwards,
// so the top edge is y + height; `visible` is the visible frame of a screen.
class MarkingWorkspaceGeometry {
public:
    static constexpr double presetMargin = 12.0;
    static constexpr double refitMargin = 14.0;
    static constexpr QSizeF mainViewerMinimumSavedSize{320, 240};
    static constexpr QSizeF editWindowMinimumSize{336, 520};
    static constexpr QSizeF editWindowMaximumSize{900, 4000};
    static constexpr QSizeF editWindowDefaultSize{360, 620};

    static double maxX(const QRectF& r) { return r.x() + r.width(); }
    static double maxY(const QRectF& r) { return r.y() + r.height(); }
    static double midX(const QRectF& r) { return r.x() + r.width() / 2; }
    static double midY(const QRectF& r) { return r.y() + r.height() / 2; }

    // Width and height at most the visible frame's, the origin moved inside it.
    static QRectF clampIntoVisibleFrame(const QRectF& frame, const QRectF& visible);
    // Grown to the minimum size, shrunk to the visible frame, moved inside it.
    static QRectF fitToScreen(const QRectF& frame, const QSizeF& minimumSize,
                              const QRectF& visible);
    // A main-viewer frame narrower than 320 or lower than 240 is neither saved nor restored.
    static bool isMainViewerFrameSizeAllowed(const QRectF& frame);

    // The frame of a kind's first opening.
    static QRectF defaultAuxiliaryFrame(MarkingAuxiliaryWindowKind kind, const QRectF& visible);
    // The rough-cut assistant always opens and presents on this frame.
    static QRectF iaPanelFrame(const QRectF& visible);
    // A saved frame brought back onto a screen that still exists.
    static QRectF restoredAuxiliaryFrame(const QRectF& saved, const QList<QRectF>& visibleFrames,
                                         const QRectF& mainVisible);

    // The main viewer of a preset, before clamping.
    static QRectF presetMainViewerFrame(MarkingWorkspaceLayoutPreset preset, const QRectF& visible);
    // The auxiliary windows of a preset, around the main viewer's actual frame, in kind order,
    // before fitting.
    static QList<std::pair<MarkingAuxiliaryWindowKind, QRectF>>
    presetAuxiliaryFrames(MarkingWorkspaceLayoutPreset preset, const QRectF& visible,
                          const QRectF& mainViewer);

    // A screen smaller than the one the presets were drawn for (1440 × 875): there the kinds'
    // minimum sizes do not fit beside the viewer, and the presets keep clear of it instead.
    static constexpr QSizeF presetReferenceScreen{1440, 875};
    static bool isSmallScreen(const QRectF& visible);
    // A preset's panel, actions or timeline frame on a small screen. Grown to the window's minimum
    // size (whole, in width alone, or in height alone) only where that covers neither the main
    // viewer nor one of `others`; and kept clear of the main viewer, whose actual frame is larger
    // than the preset's on a small screen. So no preset hides the viewer's header or transport.
    static QRectF fitPresetFrame(const QRectF& computed, const QSizeF& minimumSize,
                                 const QRectF& visible, const QRectF& mainViewer,
                                 const QList<QRectF>& others);
    // On a small screen the main viewer cannot shrink to a preset's share (its window has a
    // minimum size of its own), and a row of panels under it gets a strip too low for the button
    // panel. There every preset puts the viewer at the top left, no wider than leaves a column
    // beside it for the button panel and the actions, with the timeline under the viewer. None
    // when the screen is too narrow for that column: the preset's own frames apply.
    static std::optional<QRectF> columnMainViewerFrame(MarkingWorkspaceLayoutPreset preset,
                                                       const QRectF& visible,
                                                       const QSizeF& viewerMinimum);
    // The preset's frames around the viewer's actual frame in that arrangement, in kind order.
    static QList<std::pair<MarkingAuxiliaryWindowKind, QRectF>>
    columnAuxiliaryFrames(MarkingWorkspaceLayoutPreset preset, const QRectF& visible,
                          const QRectF& mainViewer);
    // Whether two frames share more than an edge.
    static bool overlaps(const QRectF& a, const QRectF& b);

    // Where an auxiliary window that overlaps the main viewer goes; none when it does not
    // overlap or would move by less than one point on every side.
    static std::optional<QRectF> refitFrame(const QRectF& window, const QRectF& mainViewer,
                                            const QRectF& visible);

    // The main viewer in the top-leading quarter: half the visible frame, at least 400 × 400.
    static QRectF topLeadingHalfFrame(const QRectF& visible);
    // The main viewer at a size the header offers.
    static QRectF viewerSizeOptionFrame(MarkingViewerSizeOption option, const QRectF& visible);

    // The button panel window grown to its content's fitting size plus 48 × 36. `neededSize`
    // receives that size (at least the window's minimum); the frame is none when the window is
    // already large enough.
    static std::optional<QRectF> fittedButtonPanelFrame(const QRectF& current,
                                                        const QSizeF& fittingSize,
                                                        const QSizeF& windowMinimum,
                                                        const QRectF& visible,
                                                        QSizeF* neededSize = nullptr);

    // The edit window without a stored frame: beside the anchor (the button panel window or the
    // main viewer), or centred on the visible frame without one.
    static QRectF defaultButtonPanelEditFrame(const QRectF& visible,
                                              const std::optional<QRectF>& anchor);
    // A stored edit-window frame: a width below 336 becomes 360, a height below 520 becomes
    // 620, then clamped into the visible frame.
    static QRectF clampButtonPanelEditFrame(const QRectF& frame, const QRectF& visible);
    // The edit window repaired to its minimum; none when it needs no repair.
    static std::optional<QRectF> minimumEditWindowFrame(const QRectF& current,
                                                        const std::optional<QRectF>& visible);
};

// A frame asked of the window manager for a window on screen. The window manager answers the
// requests later, in order, and one answer cannot be told from another: a request of an earlier
// opening for the same frame, the frame a closing put back, the size asked for before the place.
// So for a while after the request the frame asked for is the window's, whatever it reports;
// after that wait the reported frame is the window's again (a window manager that placed it
// elsewhere, the user's own moves).
class MarkingAskedFrame {
public:
    // How long the frame asked for holds.
    static constexpr int answerWaitMs = 1500;
    // Closer than this, frames are one: the window manager rounds the decorations its own way.
    static constexpr double tolerance = 8;
    static bool isSame(const QRectF& a, const QRectF& b);
    // Whether a window taken out of the maximized or full-screen state has its own size back:
    // `zoomed` is its frame's size while zoomed, `normal` the size it had before, where known,
    // and `now` the size it reports. A window manager may give the size back one side at a time
    // (openbox: the height, then the width), so a side still at the zoomed length is not
    // answered yet, but for a side the window's own size shares with the zoomed one.
    static bool isUnzoomAnswered(const QSizeF& zoomed, const std::optional<QSizeF>& normal,
                                 const QSizeF& now);

    // `before` and `asked`: the window's frame right before and right after the request. A
    // request that changes the frame by less than the tolerance starts no wait: false.
    bool ask(const QRectF& before, const QRectF& asked);
    bool isAwaited() const { return m_asked.has_value(); }
    // The frame asked for while it is awaited, else the reported one.
    QRectF frame(const QRectF& reported) const { return m_asked.value_or(reported); }
    // Ends the wait: the reported frame when the window is not where it was asked to be.
    std::optional<QRectF> endWait(const QRectF& reported);
    void forget() { m_asked.reset(); }

private:
    std::optional<QRectF> m_asked;
};
