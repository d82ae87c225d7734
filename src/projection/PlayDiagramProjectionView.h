#pragma once

#include "diagram/mode/DiagramModeCoreProjection.h"
#include "model/Play.h"
#include "model/PlaybookDocument.h"
#include "projection/ProjectionTypes.h"
#include "ui/UiBinding.h"

#include <QPointer>
#include <QWidget>

class PlayDiagramPlaybackController;
class PlayDiagramStepFilmstrip;
class ProjectionDrawingOverlay;
class ProjectionDrawingStrokeCanvas;

// One play shown to an audience: the court at the current step, animated between steps, and the
// step strip. `fullWindow` is dark with the names as titles and takes Space and Shift+arrows of
// its own window; `embedded` sits beside a projected clip, usually on the caller's playback.
class PlayDiagramProjectionView : public QWidget {
    Q_OBJECT
public:
    enum class Layout { embedded, fullWindow };

    // Without both a shared playback and a shared index the view runs its own.
    PlayDiagramProjectionView(const PlaybookDocument& document, const Play& play, Layout layout,
                              PlayDiagramPlaybackController* sharedPlayback = nullptr,
                              UiBinding<int> sharedStepIndex = {}, QWidget* parent = nullptr);
    ~PlayDiagramProjectionView() override;

    void setAutoPlayAnimation(bool on);
    void setPlay(const PlaybookDocument& document, const Play& play);
    int stepIndex() const { return m_stepIndex.value(); }
    PlayDiagramPlaybackController& playback() const { return *m_playback; }
    bool ownsPlayback() const { return m_ownsPlayback; }
    QRectF courtRect() const;
    // The strokes over the court, in unit coordinates of its square: drawn with the mouse while
    // draw mode is on, shown while it is off when there are any; nothing without strokes.
    void setDiagramDrawing(bool isDrawModeActive, UiBinding<ProjectionStrokes> strokes);
    // The owner's strokes changed.
    void diagramDrawingStrokesChanged();
    ProjectionDrawingOverlay* drawingOverlay() const { return m_drawing; }
    ProjectionDrawingStrokeCanvas* strokeCanvas() const { return m_strokeCanvas; }
    // Run before the first point of each stroke; with the stroke in progress, for a mirror.
    std::function<void()> onStartDiagramDrawing;
    std::function<void(const ProjectionStroke&)> onCurrentDiagramStrokeChanged;
    // Run each time the playback starts, whoever started it.
    std::function<void()> onDiagramPlaybackStart;
    // Space and Shift+arrows; true when taken.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startAutoplayIfNeeded();
    void syncStrip();
    QRectF courtArea() const;
    void refreshDrawingLayers();

    PlaybookDocument m_document;
    Play m_play;
    Layout m_layout;
    PlayDiagramPlaybackController* m_playback = nullptr;
    bool m_ownsPlayback = false;
    int m_ownIndex = 0;
    UiBinding<int> m_stepIndex;
    bool m_autoPlay = false;
    bool m_reviewPlayMode = true;
    QPointer<QWidget> m_filteredWindow;
    PlayDiagramStepFilmstrip* m_strip = nullptr;
    bool m_drawMode = false;
    UiBinding<ProjectionStrokes> m_strokes;
    ProjectionDrawingOverlay* m_drawing = nullptr;
    ProjectionDrawingStrokeCanvas* m_strokeCanvas = nullptr;
};

// The window of one play for projection; at most one is open, opening another replaces it.
class PlayDiagramProjectionWindowPresenter : public DiagramModeCoreProjectionPresenter {
public:
    void present(const PlaybookDocument& document, const Play& play) override;
    QWidget* activeWindow() const { return m_window; }
    static PlayDiagramProjectionWindowPresenter& shared();

private:
    QPointer<QWidget> m_window;
};
