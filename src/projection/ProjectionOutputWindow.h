#pragma once

#include "projection/ProjectionDrawingLayers.h"
#include "projection/ProjectionOutputModel.h"

#include <QPointer>
#include <QWidget>

struct PlayDiagramCourtCanvas;
class FreezeFrameOverlay;
class NotificationCenter;
class PersistenceManager;
class PlayerSurface;
class ProductionStaticSlidePlaybackView;

// The diagram panel's width in the side-by-side layout of a window of W x H.
double projectionOutputDiagramPanelWidth(double width, double height);

// The court canvas of a play's step as projected: the step at the index (the first one outside
// the steps, an empty one without steps), the playbook's look and the running transition.
PlayDiagramCourtCanvas projectionCourtCanvas(const PlaybookDocument& document, const Play& play,
                                             int stepIndex,
                                             const PlayDiagramPlaybackController& playback);

// The linked play's step on the court, with the analyst's strokes over the square court. Takes
// no clicks.
class ProjectionOutputDiagramView : public QWidget {
    Q_OBJECT
public:
    ProjectionOutputDiagramView(ProjectionOutputModel& model, bool compactHeader,
                                QWidget* parent = nullptr);
    void refresh();
    bool compactHeader() const { return m_compact; }
    QRectF courtRect() const;
    ProjectionDrawingStrokeCanvas* strokeCanvas() const { return m_strokes; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ProjectionOutputModel& m_model;
    bool m_compact;
    ProjectionDrawingStrokeCanvas* m_strokes;
};

// What the players see, from the shared model: a static slide, the mirrored video with the
// analyst's strokes and the held freeze frame, or the linked diagram alone or beside the video.
// A click on the video or on a slide posts the play/pause key.
class ProjectionOutputView : public QWidget {
    Q_OBJECT
public:
    enum class Content { video, noVideo, diagram, videoAndDiagram, slide };

    ProjectionOutputView(ProjectionOutputModel& model, NotificationCenter& notifications,
                         PersistenceManager* store = nullptr, QWidget* parent = nullptr);
    void refresh();

    Content content() const { return m_content; }
    QWidget* videoColumn() const { return m_videoColumn; }
    ProjectionOutputDiagramView* diagramPanel() const { return m_sideDiagram; }
    ProjectionOutputDiagramView* fullDiagram() const { return m_fullDiagram; }
    ProjectionDrawingStrokeCanvas* strokeCanvas() const { return m_strokes; }
    FreezeFrameOverlay* freezeFrameOverlay() const { return m_freeze; }
    ProductionStaticSlidePlaybackView* slideView() const { return m_slideView; }
    // The columns of the layout as measured, before rounding to pixels.
    double videoColumnWidth() const { return m_videoColumnWidth; }
    double diagramPanelWidth() const { return m_diagramPanelWidth; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContent();
    void refreshSlide();
    void refreshCurrentStrokes();

    ProjectionOutputModel& m_model;
    NotificationCenter& m_notifications;
    PersistenceManager* m_store;
    Content m_content = Content::video;
    double m_videoColumnWidth = 0.0;
    double m_diagramPanelWidth = 0.0;
    QWidget* m_videoColumn = nullptr;
    PlayerSurface* m_surface = nullptr;
    ProjectionDrawingStrokeCanvas* m_strokes = nullptr;
    FreezeFrameOverlay* m_freeze = nullptr;
    QWidget* m_tapLayer = nullptr;
    QWidget* m_noVideo = nullptr;
    QWidget* m_slideLayer = nullptr;
    ProductionStaticSlidePlaybackView* m_slideView = nullptr;
    QWidget* m_slideTap = nullptr;
    QWidget* m_divider = nullptr;
    ProjectionOutputDiagramView* m_sideDiagram = nullptr;
    ProjectionOutputDiagramView* m_fullDiagram = nullptr;
};

// The players' top-level window: black, 1280 x 720 centred, at least 640 x 360, without a
// minimise button. F11 toggles a frameless full screen on the screen it stands on. Closing it by
// any path posts the close notification once, after the close. Slides read their playbooks and
// pictures through `store` (the shared store when none is given).
class ProjectionOutputWindow : public QWidget {
    Q_OBJECT
public:
    ProjectionOutputWindow(ProjectionOutputModel& model, NotificationCenter& notifications,
                           QWidget* parent = nullptr, PersistenceManager* store = nullptr);
    ProjectionOutputView* view() const { return m_view; }
    void toggleFullScreen();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void returnToPrimaryScreen();

    NotificationCenter& m_notifications;
    ProjectionOutputView* m_view = nullptr;
    bool m_closePosted = false;
    QRect m_windowedGeometry;
};
