#pragma once

#include "export/FreezeAnnotationLayerController.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "export/AnnotationTextInputSheet.h"

// The drawing surface of the detailed clip editor for one freeze frame: the captured picture fitted
// into the widget, the objects on it, the marquee, the selection handles (move tool) and the drag
// preview. One widget with its own hit order: a press on a handle drives the handle, any other
// press the canvas drag of the controller. The canvas ("freezeCanvas") is the fitted rectangle,
// centred in the widget. The host sets its values on the controller and hears its signals.
class DetailedEditFreezeAnnotationLayer : public QWidget {
    Q_OBJECT
public:
    explicit DetailedEditFreezeAnnotationLayer(QWidget* parent = nullptr);

    FreezeAnnotationLayerController& controller() { return m_controller; }
    const FreezeAnnotationLayerController& controller() const { return m_controller; }

    // The fitted canvas in widget coordinates; empty when nothing can be drawn.
    QRectF canvasRect() const;
    // A widget point in canvas points and back.
    QPointF toCanvas(QPointF widgetPoint) const;
    QPointF toWidget(QPointF canvasPoint) const;

    // The text sheet while it is open.
    AnnotationTextInputSheet* textSheet() const { return m_textSheet; }

    // Paints the layer as it shows now (tests and benchmarks draw it off screen).
    void paintLayer(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct HandleDrag {
        QUuid objectId;
        FreezeFrameHandleRole role;
    };
    // The drawing of the picture and the objects that are not changing, kept between pointer
    // moves: the runs of still objects between the live ones, each in an image of the device.
    struct StillRunsKey {
        quint64 revision = 0;
        QList<QUuid> liveIds;
        QSize deviceSize;
        double ratio = 1.0;
        QRectF canvas;
        bool operator==(const StillRunsKey&) const = default;
    };
    const QImage& scaledPicture(QSizeF canvas);
    void presentTextSheet();
    void paintPicture(QPainter& painter, QSizeF canvas);
    void paintObjects(QPainter& painter, QSizeF canvas);
    void paintObjectRange(QPainter& painter, QSizeF canvas, qsizetype begin, qsizetype end) const;
    void paintDragPreview(QPainter& painter, QSizeF canvas) const;

    FreezeAnnotationLayerController m_controller;
    std::optional<HandleDrag> m_handleDrag;
    std::optional<QPointF> m_canvasPress;
    QPointer<AnnotationTextInputSheet> m_textSheet;

    // The picture decoded once per captured data and scaled once per canvas size.
    QByteArray m_pictureData;
    QImage m_picture;
    QImage m_scaledPicture;

    StillRunsKey m_stillRunsKey;
    QList<QImage> m_stillRuns;
};
