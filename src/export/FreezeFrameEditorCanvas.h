#pragma once

#include "export/FreezeFrameEditorModel.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "export/AnnotationTextInputSheet.h"

// The canvas column of the freeze-frame editor: a dark column with the picture fitted in its
// middle, the shape being drawn, the objects and, on the selected one, an outline and a resize
// handle. A press on the handle resizes (once it has moved 10 points); any other press on the
// fitted canvas goes to the editor's canvas drag. Presses beside the canvas reach the editor.
class FreezeFrameEditorCanvas : public QWidget {
    Q_OBJECT
public:
    explicit FreezeFrameEditorCanvas(FreezeFrameEditorModel& model, QWidget* parent = nullptr);

    // The fitted canvas in widget coordinates; empty when the column is too small.
    QRectF canvasRect() const;
    QPointF toCanvas(QPointF widgetPoint) const { return widgetPoint - canvasRect().topLeft(); }
    QPointF toWidget(QPointF canvasPoint) const { return canvasPoint + canvasRect().topLeft(); }

    AnnotationTextInputSheet* textSheet() const { return m_textSheet; }

    // The drawing of one object on the canvas (view points of a canvas of `fitted` size).
    void paintObject(QPainter& painter, const FreezeFrameObject& object, QSizeF fitted) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct HandleDrag {
        QUuid objectId;
        QPointF press;
        QPointF anchor;
        bool started = false;
    };
    void paintPreview(QPainter& painter) const;
    void paintSelection(QPainter& painter, QSizeF fitted) const;
    const QImage& scaledPicture(QSizeF fitted);
    void presentTextSheet();

    FreezeFrameEditorModel& m_model;
    std::optional<HandleDrag> m_handleDrag;
    std::optional<QPointF> m_canvasPress;
    QPointer<AnnotationTextInputSheet> m_textSheet;
    QImage m_scaledPicture;
};
