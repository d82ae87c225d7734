#pragma once

#include "model/FreezeFrameEvent.h"
#include "projection/ProjectionTypes.h"
#include "storage/StoreSettingsRecords.h"
#include "ui/UiBinding.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class MediaPlayer;
class PlayerSurface;
class ProjectionDrawingOverlay;
class ProjectionViewController;
class QLabel;
class QVariantAnimation;
class VideoTapPlayPauseOverlay;

// Where the burnt-in text block of a clip goes over a 16:9 picture in a layer of `size`: its
// top-left corner (kept inside the picture, at most 1 point before its right and bottom edges),
// the room from there to the picture's edges and the layout scale (picture width / 1920, within
// 0.25 ... 6).
struct ProjectionOverlayTextPlacement {
    QPointF anchor;
    double availableWidth = 0.0;
    double availableHeight = 0.0;
    double layoutScale = 1.0;
};
ProjectionOverlayTextPlacement projectionOverlayTextPlacement(QSizeF size,
                                                              const OverlayStyleSettings& settings);

// The transport click zones over the whole width: three child widgets of a third each; a double
// click on the left runs `onRewind`, a single click in the middle `onPlayPause`, a double click
// on the right `onAdvance`.
class VideoGestureOverlay : public QWidget {
    Q_OBJECT
public:
    VideoGestureOverlay(std::function<void()> onRewind, std::function<void()> onPlayPause,
                        std::function<void()> onAdvance, QWidget* parent = nullptr);
    QWidget* zone(int index) const { return m_zones[index]; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_zones[3];
};

// A held freeze frame: 90 % black, its picture fitted when it decodes, its annotations over the
// canvas's fitted area. It fades in over 0.15 s and out over 0.2 s as the frame comes and goes.
class FreezeFrameOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int fadeInMs = 150;
    static constexpr int fadeOutMs = 200;

    explicit FreezeFrameOverlay(QWidget* parent = nullptr);
    void setFreezeFrame(const std::optional<FreezeFrameEvent>& freezeFrame);
    const std::optional<FreezeFrameEvent>& freezeFrame() const { return m_freezeFrame; }
    // The opacity painted now, and the one the running fade goes to.
    double opacity() const { return m_opacity; }
    double targetOpacity() const { return m_freezeFrame ? 1.0 : 0.0; }
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fadeTo(double target, int durationMs);

    std::optional<FreezeFrameEvent> m_freezeFrame;
    std::optional<FreezeFrameEvent> m_shown; // kept while fading out
    QImage m_picture;
    QList<FreezeFrameObject> m_objects; // normalised once per frame
    double m_opacity = 0.0;
    QVariantAnimation* m_fade;
};

// The burnt-in texts of the clip with the REPLAY badge, or the badge alone, at the anchor of the
// 16:9 picture; clipped to the whole layer, letterbox bars included. Takes no clicks.
class ProjectionOverlayTextLayer : public QWidget {
    Q_OBJECT
public:
    explicit ProjectionOverlayTextLayer(QWidget* parent = nullptr);
    void setTexts(const std::optional<ProjectionOverlayDisplayMetadata>& metadata,
                  const OverlayStyleSettings& settings, bool showReplayBadge);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ProjectionOverlayDisplayMetadata> m_metadata;
    OverlayStyleSettings m_settings;
    bool m_showReplayBadge = false;
};

// The projection screen's video: the player in a 16:9 picture on black and, over it, the click
// zones or (in draw mode) the drawing layer, the clip's texts with the REPLAY badge, and the held
// freeze frame. Without a player: the placeholder texts only.
class VideoPlayerView : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onStartDrawing;
        std::function<void()> onRewind;
        std::function<void()> onPlayPause;
        std::function<void()> onAdvance;
        // The stroke in progress, for the players' window.
        std::function<void(const ProjectionStroke&)> onCurrentStrokeChanged;
    };

    VideoPlayerView(Actions actions, UiBinding<ProjectionStrokes> drawingStrokes,
                    QWidget* parent = nullptr);

    void setPlayer(MediaPlayer* player);
    void setActiveFreezeFrame(const std::optional<FreezeFrameEvent>& freezeFrame);
    void setOverlay(const std::optional<ProjectionOverlayDisplayMetadata>& metadata,
                    const OverlayStyleSettings& settings, bool showReplayBadge);
    void setDrawModeActive(bool active);
    // The owner's strokes changed.
    void drawingStrokesChanged();

    PlayerSurface* playerSurface() const { return m_surface; }
    ProjectionDrawingOverlay* drawingOverlay() const { return m_drawing; }
    VideoGestureOverlay* gestureOverlay() const { return m_gestures; }
    FreezeFrameOverlay* freezeFrameOverlay() const { return m_freeze; }
    QRectF pictureRect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshLayers();

    bool m_hasPlayer = false;
    bool m_drawMode = false;
    PlayerSurface* m_surface;
    VideoGestureOverlay* m_gestures;
    ProjectionDrawingOverlay* m_drawing;
    ProjectionOverlayTextLayer* m_texts;
    FreezeFrameOverlay* m_freeze;
    QWidget* m_placeholder;
};

// The video view as the projection screen shows it: follows the controller's player, freeze
// frame, texts, badge, draw mode and strokes, runs its actions, and mirrors the stroke in
// progress into the output model.
class ProjectionVideoSurface : public VideoPlayerView {
    Q_OBJECT
public:
    ProjectionVideoSurface(ProjectionViewController& controller, QWidget* parent = nullptr);
    void refresh();

private:
    ProjectionViewController& m_controller;
};
