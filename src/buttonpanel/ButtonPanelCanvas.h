#pragma once

#include "buttonpanel/ButtonPanelCanvasRenderer.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "buttonpanel/DraggableResizableView.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QMenu>

// The painted canvas of a button panel: one widget whose renderer draws every button, knob,
// guide and the marquee, hit-tested in stacking order. Its size is the canvas content size; the
// view puts it in a scroll area or fits it into the host. Marking mode: a click on a button
// activates it. Edit mode: clicks select, drags move and resize, a drag on the empty canvas
// draws a marquee, the arrow keys nudge, the context menu duplicates and deletes.
class ButtonPanelCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ButtonPanelCanvas(ButtonPanelLayoutModel& model, QWidget* parent = nullptr);

    // The view's presentation flags.
    void setScalesWithHost(bool scales);
    bool scalesWithHost() const { return m_scalesWithHost; }
    // Draws the layout this much smaller (at most 1), from the canvas's top left corner: a
    // layout larger than the window that shows it is seen whole.
    void setFitScale(double scale);
    double fitScale() const { return m_fitScale; }
    void setAllowsLayoutEditing(bool allows) { m_allowsLayoutEditing = allows; }
    void setTransparentBackground(bool transparent);
    // Clicks on empty parts go through to what lies beneath (the video viewer).
    void setPassesEmptyClicks(bool passes) { m_passesEmptyClicks = passes; }

    // A click on a button in marking mode.
    std::function<void(const ButtonDefinition& button)> onActivate;

    // Display mapping (identity unless the panel is scaled into its host).
    QRectF mapRectForDisplay(const CGRectCodable& frame) const;
    double mapFontSizeForDisplay(double fontSize) const;
    CGRectCodable mapRectFromDisplay(const QRectF& rect) const;

    ButtonPanelCanvasScene scene() const;
    ButtonPanelCanvasRenderer& renderer() { return m_renderer; }
    // Where a button is drawn now, in the canvas's coordinates; none when it is not shown.
    std::optional<QRectF> drawnFrame(const QUuid& id) const;
    QMenu* contextMenu() const { return m_contextMenu; }

    // Brings the drawn frames in step with the model.
    void syncWithModel();

    // What assistive technology reads and presses: the shown buttons in panel order, the one
    // drawn on top at a point, and what a click on a button does (selects it in edit mode,
    // activates it while marking).
    ButtonPanelLayoutModel& layoutModel() const { return m_model; }
    QList<QUuid> shownButtonIds() const;
    std::optional<QUuid> buttonAt(const QPointF& point) const { return faceHit(point); }
    void pressButton(const QUuid& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class GestureKind { none, tap, body, knob, marquee };
    struct Gesture {
        GestureKind kind = GestureKind::none;
        QUuid id;
        CanvasResizeAnchor anchor = CanvasResizeAnchor::topLeft;
        QPointF pressPosition;
    };
    struct Hit {
        QUuid id;
        std::optional<CanvasResizeAnchor> knob;
    };

    bool isShown(const ButtonDefinition& button) const;
    void activate(const QUuid& id);
    QList<const ButtonDefinition*> buttonsInDrawingOrder() const;
    std::optional<Hit> editHit(const QPointF& point) const;
    std::optional<QUuid> faceHit(const QPointF& point) const;
    DraggableResizableView& wrapperFor(const QUuid& id);
    void updateButtonArea(const QRectF& frame);
    void updateMarqueeArea();
    void finishPointerEvent();
    void endGesture();
    void showContextMenu(const QUuid& id, const QPoint& globalPosition);
    void refreshColors();

    ButtonPanelLayoutModel& m_model;
    ButtonPanelCanvasRenderer m_renderer;
    std::map<QUuid, std::unique_ptr<DraggableResizableView>> m_wrappers;
    // The definitions last drawn, to repaint only buttons that changed.
    QHash<QUuid, ButtonDefinition> m_drawnDefinitions;
    Gesture m_gesture;
    bool m_inPointerEvent = false;
    bool m_syncPending = false;
    bool m_scalesWithHost = false;
    double m_fitScale = 1;
    bool m_allowsLayoutEditing = true;
    bool m_transparentBackground = false;
    bool m_passesEmptyClicks = false;
    std::optional<QRectF> m_drawnMarquee;
    // The shown buttons' ids and titles as assistive technology last read them.
    QList<std::pair<QUuid, QString>> m_accessibleButtons;
    QPointer<QMenu> m_contextMenu;
};
