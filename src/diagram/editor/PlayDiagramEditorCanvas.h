#pragma once

#include "diagram/editor/PlayDiagramCanvasLayers.h"
#include "diagram/editor/PlayDiagramEditorState.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class PlayDiagramStrokeHandleOverlay;
class PlayDiagramStrokeExtendOverlay;
class PlayDiagramStrokePaletteView;
class PlayDiagramStrokeStartPlayerPicker;
class PlayDiagramPassTargetPlayerPicker;
class PlayDiagramPointHandle;
class PlayDiagramEditorKeyMonitor;
class PlayDiagramEditorSheetPresenter;

// The court stage of the play diagram editor: paints the current step of the editor state with
// its selection and previews, keeps the state's canvas size from its own size, and turns the
// mouse into the canvas gesture (press and moves as changes, the release as the end; location,
// start location and translation in its own coordinates). The overlay layers (handles, pickers,
// chain offer, kind palette) are child widgets placed and stacked from canvasLayers, so a press
// goes to the topmost layer that takes it and otherwise to the canvas.
// On its own the canvas also takes the editor's shortcuts (a key monitor while it is on screen) and
// shows the editor's sheets; inside the editor view the view does both, once for all its canvases.
class PlayDiagramEditorCanvas : public QWidget {
public:
    enum class Services { own, fromHost };

    PlayDiagramEditorCanvas(PlayDiagramEditorState& state, QWidget* parent = nullptr,
                            Services services = Services::own);
    // Ends a gesture of its own still open: the next press on another canvas of the state starts
    // afresh. The state outlives every canvas on it.
    ~PlayDiagramEditorCanvas() override;

    PlayDiagramEditorState& state() { return m_state; }
    // Rebuilds the layers from the state and repaints; hosts call it after changing the state.
    void refresh();
    // The layers as last built, bottom to top.
    const QList<PlayDiagramCanvasLayer>& stackedLayers() const { return m_stacked; }

    PlayDiagramStrokeHandleOverlay* strokeHandleOverlay() const { return m_handles; }
    PlayDiagramStrokeExtendOverlay* chainOfferButton() const { return m_chainOffer; }
    PlayDiagramStrokePaletteView* strokePalette() const { return m_palette; }
    // Null when the host provides them.
    PlayDiagramEditorKeyMonitor* keyMonitor() const { return m_keys; }
    PlayDiagramEditorSheetPresenter* sheets() const { return m_sheets; }
    // Runs after the mouse or a layer changed the state. The host redraws what lies around the
    // canvas from a later turn: a layer's own callback may still be running.
    std::function<void()> onEdited;
    PlayDiagramStrokeStartPlayerPicker* strokeStartPicker() const { return m_startPicker; }
    PlayDiagramPassTargetPlayerPicker* passTargetPicker() const { return m_passPicker; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* layerWidget(PlayDiagramCanvasLayerKind kind) const;
    void placeLayers();
    // Runs a state change from a layer's callback, then rebuilds the layers once control is back
    // in the event loop (the layer that called may be hidden by the rebuild).
    void afterLayerAction();
    // Tells the host that the state changed.
    void notifyHost();
    // A canvas hidden or deleted between its press and its release ends the gesture it began.
    void endOpenGesture();

    PlayDiagramEditorState& m_state;
    std::optional<QPointF> m_pressPoint;
    QList<PlayDiagramCanvasLayer> m_stacked;
    PlayDiagramEditorKeyMonitor* m_keys = nullptr;
    PlayDiagramEditorSheetPresenter* m_sheets = nullptr;
    PlayDiagramStrokeHandleOverlay* m_handles = nullptr;
    PlayDiagramStrokeExtendOverlay* m_chainOffer = nullptr;
    PlayDiagramStrokePaletteView* m_palette = nullptr;
    PlayDiagramStrokeStartPlayerPicker* m_startPicker = nullptr;
    PlayDiagramPassTargetPlayerPicker* m_passPicker = nullptr;
    QWidget* m_zoneHandles = nullptr;
    QWidget* m_textHandles = nullptr;
    std::array<PlayDiagramPointHandle*, 4> m_vertexHandles{};
    std::array<PlayDiagramPointHandle*, 4> m_cornerHandles{};
    bool m_sheetSyncPending = false;
    QUuid m_handledZoneId;
    QUuid m_handledTextId;
};
