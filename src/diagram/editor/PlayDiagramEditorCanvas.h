#pragma once

#include "diagram/editor/PlayDiagramCanvasLayers.h"
#include "diagram/editor/PlayDiagramEditorState.h"

#include <QPointer>
#include <QWidget>

#include <array>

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
// start location and translation in its own coordinates). Its key monitor takes the editor's
// shortcuts while it is on screen. The overlay layers (handles, pickers,
// chain offer, kind palette) are child widgets placed and stacked from canvasLayers, so a press
// goes to the topmost layer that takes it and otherwise to the canvas.
class PlayDiagramEditorCanvas : public QWidget {
public:
    PlayDiagramEditorCanvas(PlayDiagramEditorState& state, QWidget* parent = nullptr);

    PlayDiagramEditorState& state() { return m_state; }
    // Rebuilds the layers from the state and repaints; hosts call it after changing the state.
    void refresh();
    // The layers as last built, bottom to top.
    const QList<PlayDiagramCanvasLayer>& stackedLayers() const { return m_stacked; }

    PlayDiagramStrokeHandleOverlay* strokeHandleOverlay() const { return m_handles; }
    PlayDiagramStrokeExtendOverlay* chainOfferButton() const { return m_chainOffer; }
    PlayDiagramStrokePaletteView* strokePalette() const { return m_palette; }
    PlayDiagramEditorKeyMonitor* keyMonitor() const { return m_keys; }
    PlayDiagramEditorSheetPresenter* sheets() const { return m_sheets; }
    PlayDiagramStrokeStartPlayerPicker* strokeStartPicker() const { return m_startPicker; }
    PlayDiagramPassTargetPlayerPicker* passTargetPicker() const { return m_passPicker; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* layerWidget(PlayDiagramCanvasLayerKind kind) const;
    void placeLayers();
    // Runs a state change from a layer's callback, then rebuilds the layers once control is back
    // in the event loop (the layer that called may be hidden by the rebuild).
    void afterLayerAction();

    PlayDiagramEditorState& m_state;
    std::optional<QPointF> m_pressPoint;
    Qt::KeyboardModifiers m_modifiers;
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
