#pragma once

#include "projection/ProjectionOutputModel.h"

#include <QPointer>
#include <QWidget>

struct PlayDiagramCourtCanvas;
class NotificationCenter;
class PlayerSurface;
class QLabel;
class QPainter;
class QStackedWidget;

// The diagram panel's width in the side-by-side layout of a window of W x H.
double projectionOutputDiagramPanelWidth(double width, double height);
// The largest rectangle of the aspect ratio that fits in `area`, centred.
QRectF projectionAspectFitRect(const QRectF& area, double aspectRatio);

// The court canvas of a play's step as projected: the step at the index (the first one outside
// the steps, an empty one without steps), the playbook's look and the running transition.
PlayDiagramCourtCanvas projectionCourtCanvas(const PlaybookDocument& document, const Play& play,
                                             int stepIndex,
                                             const PlayDiagramPlaybackController& playback);
// Red strokes, 4 points wide, in unit coordinates of `area`.
void paintProjectionStrokes(QPainter& painter, const QRectF& area, const ProjectionStrokes& strokes);

// Strokes in unit coordinates of an aspect-fit rectangle, drawn red, 4 points wide, unscaled.
// Takes no clicks.
class ProjectionStrokeLayer : public QWidget {
    Q_OBJECT
public:
    ProjectionStrokeLayer(double aspectRatio, QWidget* parent = nullptr);
    void setStrokes(const ProjectionStrokes& strokes);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_aspectRatio;
    ProjectionStrokes m_strokes;
};

// The linked play's step on the court, with the analyst's strokes over the square court.
class ProjectionOutputDiagramView : public QWidget {
    Q_OBJECT
public:
    ProjectionOutputDiagramView(ProjectionOutputModel& model, bool compactHeader,
                                QWidget* parent = nullptr);
    void refresh();
    bool compactHeader() const { return m_compact; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF courtRect() const;

    ProjectionOutputModel& m_model;
    bool m_compact;
};

// What the players see: the mirrored video with strokes, the linked diagram alone or beside the
// video, from the shared model. A click on the video posts the play/pause key.
class ProjectionOutputView : public QWidget {
    Q_OBJECT
public:
    enum class Content { video, noVideo, diagram, videoAndDiagram, slide };

    ProjectionOutputView(ProjectionOutputModel& model, NotificationCenter& notifications,
                         QWidget* parent = nullptr);
    void refresh();

    Content content() const { return m_content; }
    QWidget* videoColumn() const { return m_videoColumn; }
    ProjectionOutputDiagramView* diagramPanel() const { return m_sideDiagram; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutContent();

    ProjectionOutputModel& m_model;
    NotificationCenter& m_notifications;
    Content m_content = Content::video;
    QWidget* m_videoColumn = nullptr;
    PlayerSurface* m_surface = nullptr;
    ProjectionStrokeLayer* m_strokes = nullptr;
    QWidget* m_tapLayer = nullptr;
    QWidget* m_noVideo = nullptr;
    QWidget* m_divider = nullptr;
    ProjectionOutputDiagramView* m_sideDiagram = nullptr;
    ProjectionOutputDiagramView* m_fullDiagram = nullptr;
};

// The players' top-level window: black, 1280 x 720 centred, at least 640 x 360, without a
// minimise button. F11 toggles a frameless full screen on the screen it stands on. Closing it by
// any path posts the close notification once, after the close.
class ProjectionOutputWindow : public QWidget {
    Q_OBJECT
public:
    ProjectionOutputWindow(ProjectionOutputModel& model, NotificationCenter& notifications,
                           QWidget* parent = nullptr);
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
