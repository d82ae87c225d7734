#include "buttonpanel/ButtonPanelCanvas.h"

#include "buttonpanel/ButtonOutlineShape.h"
#include "buttonpanel/ButtonPanelCanvasAccessibility.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

bool sameLook(const ButtonDefinition& a, const ButtonDefinition& b)
{
    return a.title == b.title && a.type == b.type && a.backgroundColor == b.backgroundColor &&
           a.foregroundColor == b.foregroundColor && a.shape == b.shape &&
           a.shortcut == b.shortcut && a.fontSize == b.fontSize &&
           a.markPreSeconds == b.markPreSeconds && a.markPostSeconds == b.markPostSeconds;
}

} // namespace

ButtonPanelCanvas::ButtonPanelCanvas(ButtonPanelLayoutModel& model, QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("buttonPanelCanvas"));
    setFocusPolicy(Qt::NoFocus); // focus comes from the model's token and from edit-mode clicks
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    installButtonPanelCanvasAccessibility();
    setAccessibleName(localizedAppString(QStringLiteral("marking.botonera.ventana")));
    refreshColors();
    auto requestSync = [this] {
        if (m_inPointerEvent)
            m_syncPending = true;
        else
            syncWithModel();
    };
    connect(&m_model, &ButtonPanelLayoutModel::buttonsChanged, this, requestSync);
    connect(&m_model, &ButtonPanelLayoutModel::canvasManipulatingButtonIdChanged, this,
            requestSync);
    for (auto signal :
         {&ButtonPanelLayoutModel::selectionChanged, &ButtonPanelLayoutModel::editingModeChanged,
          &ButtonPanelLayoutModel::canvasSizeChanged}) {
        connect(&m_model, signal, this, [this, requestSync] {
            requestSync();
            update();
        });
    }
    connect(&m_model, &ButtonPanelLayoutModel::activeAlignmentGuidesChanged, this,
            qOverload<>(&QWidget::update));
    connect(&m_model, &ButtonPanelLayoutModel::marqueeChanged, this,
            &ButtonPanelCanvas::updateMarqueeArea);
    syncWithModel();
}

void ButtonPanelCanvas::setScalesWithHost(bool scales)
{
    if (m_scalesWithHost == scales)
        return;
    m_scalesWithHost = scales;
    syncWithModel();
    update();
}

void ButtonPanelCanvas::setTransparentBackground(bool transparent)
{
    m_transparentBackground = transparent;
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    setAttribute(Qt::WA_TranslucentBackground, transparent);
    update();
}

void ButtonPanelCanvas::refreshColors()
{
    m_renderer.setColors(uiColor(UiColor::primary, palette()),
                         uiColor(UiColor::controlBackground, palette()));
}

void ButtonPanelCanvas::setFitScale(double scale)
{
    scale = std::isfinite(scale) && scale > 0.01 ? std::min(scale, 1.0) : 1.0;
    if (std::abs(scale - m_fitScale) < 1e-6)
        return;
    m_fitScale = scale;
    syncWithModel();
    update();
}

QRectF ButtonPanelCanvas::mapRectForDisplay(const CGRectCodable& frame) const
{
    if (!m_scalesWithHost)
        return {frame.originX * m_fitScale, frame.originY * m_fitScale, frame.width * m_fitScale,
                frame.height * m_fitScale};
    const ButtonPanelDisplayTransform t = m_model.overlayDisplayTransform(m_model.canvasSize());
    return {t.offsetX + frame.originX * t.scale, t.offsetY + frame.originY * t.scale,
            frame.width * t.scale, frame.height * t.scale};
}

double ButtonPanelCanvas::mapFontSizeForDisplay(double fontSize) const
{
    const double s =
        m_scalesWithHost ? m_model.overlayDisplayTransform(m_model.canvasSize()).scale : m_fitScale;
    if (s == 1.0)
        return fontSize;
    if (!std::isfinite(s) || s <= 0)
        return fontSize;
    return std::max(std::min(fontSize * s, 96.0), 8.0);
}

CGRectCodable ButtonPanelCanvas::mapRectFromDisplay(const QRectF& rect) const
{
    if (m_scalesWithHost) {
        const ButtonPanelDisplayTransform t = m_model.overlayDisplayTransform(m_model.canvasSize());
        if (t.scale > 0.001)
            return {(rect.x() - t.offsetX) / t.scale, (rect.y() - t.offsetY) / t.scale,
                    rect.width() / t.scale, rect.height() / t.scale};
        return {rect.x(), rect.y(), rect.width(), rect.height()};
    }
    return {rect.x() / m_fitScale, rect.y() / m_fitScale, rect.width() / m_fitScale,
            rect.height() / m_fitScale};
}

bool ButtonPanelCanvas::isShown(const ButtonDefinition& button) const
{
    // A disabled picker button shows only in edit mode.
    return m_model.editingMode() || !isPicker(button.type) || button.isEnabled;
}

DraggableResizableView& ButtonPanelCanvas::wrapperFor(const QUuid& id)
{
    auto found = m_wrappers.find(id);
    if (found != m_wrappers.end())
        return *found->second;
    auto wrapper = std::make_unique<DraggableResizableView>();
    wrapper->setMinimumSize(ButtonPanelLayoutModel::minButtonWidth,
                            ButtonPanelLayoutModel::minButtonHeight);
    wrapper->onChromeBodyTap = [this, id](bool commandHeld) {
        m_model.selectButton(id, commandHeld);
    };
    wrapper->onManipulationBegan = [this, id] { m_model.beginCanvasManipulation(id); };
    wrapper->onLiveMove = [this, id](const QRectF& rect) {
        const CGRectCodable frame = mapRectFromDisplay(rect);
        m_model.liveMoveSelection(id, frame.originX, frame.originY);
    };
    wrapper->onCommitFrame = [this, id](const QRectF& rect) {
        m_model.commitCanvasFrame(id, mapRectFromDisplay(rect));
    };
    wrapper->onManipulationEnded = [this] { m_model.endCanvasManipulation(); };
    return *m_wrappers.emplace(id, std::move(wrapper)).first->second;
}

void ButtonPanelCanvas::updateButtonArea(const QRectF& frame)
{
    const double margin = ButtonFacePainter::paintMargin();
    const QRectF box = buttonOverlayBox(frame, ButtonPanelLayoutModel::minButtonWidth,
                                        ButtonPanelLayoutModel::minButtonHeight);
    update(box.adjusted(-margin, -margin, margin, margin).toAlignedRect());
}

void ButtonPanelCanvas::syncWithModel()
{
    m_syncPending = false;
    const bool editing = m_model.editingMode();
    const std::optional<QUuid> primary = m_model.effectivePrimarySelectedButtonId();
    const std::optional<QUuid> manipulated = m_model.canvasManipulatingButtonId();
    QSet<QUuid> seen;
    for (const ButtonDefinition& button : m_model.buttons()) {
        if (!isShown(button) || seen.contains(button.id))
            continue;
        seen.insert(button.id);
        const bool fresh = m_wrappers.find(button.id) == m_wrappers.end();
        DraggableResizableView& wrapper = wrapperFor(button.id);
        const QRectF old = wrapper.rect();
        wrapper.isEditable = editing;
        wrapper.showResizeChrome = editing && primary == button.id;
        wrapper.overlay().showsResizeHandles = wrapper.showResizeChrome;
        wrapper.syncFrameFromModel = manipulated != button.id;
        wrapper.setInitialRect(mapRectForDisplay(button.frame));
        if (fresh || wrapper.rect() != old) {
            if (!fresh)
                updateButtonArea(old);
            updateButtonArea(wrapper.rect());
        }
        auto drawn = m_drawnDefinitions.find(button.id);
        if (drawn == m_drawnDefinitions.end()) {
            m_drawnDefinitions.insert(button.id, button);
        } else if (!sameLook(*drawn, button)) {
            *drawn = button;
            updateButtonArea(wrapper.rect());
        }
    }
    for (auto it = m_wrappers.begin(); it != m_wrappers.end();) {
        if (seen.contains(it->first)) {
            ++it;
            continue;
        }
        updateButtonArea(it->second->rect());
        m_drawnDefinitions.remove(it->first);
        it = m_wrappers.erase(it);
    }
    // A screen reader reads the buttons again when one comes, goes or is renamed.
    QList<std::pair<QUuid, QString>> accessibleButtons;
    for (const QUuid& id : shownButtonIds())
        accessibleButtons.append({id, m_drawnDefinitions.value(id).title});
    if (accessibleButtons != m_accessibleButtons) {
        m_accessibleButtons = std::move(accessibleButtons);
        if (QAccessible::isActive()) {
            QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&reorder);
        }
    }
}

QList<QUuid> ButtonPanelCanvas::shownButtonIds() const
{
    QList<QUuid> ids;
    for (const ButtonDefinition& button : m_model.buttons()) {
        if (m_wrappers.find(button.id) != m_wrappers.end() && !ids.contains(button.id))
            ids.append(button.id);
    }
    return ids;
}

void ButtonPanelCanvas::pressButton(const QUuid& id)
{
    if (m_wrappers.find(id) == m_wrappers.end())
        return;
    if (m_model.editingMode())
        m_model.selectButton(id, false);
    else
        activate(id);
}

void ButtonPanelCanvas::activate(const QUuid& id)
{
    if (onActivate)
        onActivate(m_model.buttonOrPlaceholder(id));
}

QList<const ButtonDefinition*> ButtonPanelCanvas::buttonsInDrawingOrder() const
{
    QList<std::pair<int, const ButtonDefinition*>> ordered;
    QSet<QUuid> seen;
    for (const ButtonDefinition& button : m_model.buttons()) {
        if (!isShown(button) || seen.contains(button.id))
            continue;
        seen.insert(button.id);
        ordered.append({m_model.canvasStackingOrder(button.id), &button});
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<const ButtonDefinition*> result;
    result.reserve(ordered.size());
    for (const auto& entry : ordered)
        result.append(entry.second);
    return result;
}

ButtonPanelCanvasScene ButtonPanelCanvas::scene() const
{
    ButtonPanelCanvasScene scene;
    scene.editingMode = m_model.editingMode();
    scene.contentSize = size();
    if (!m_transparentBackground)
        scene.background = uiColor(UiColor::windowBackground, palette());
    scene.marquee = m_model.marqueeRect();
    scene.guides = m_model.activeAlignmentGuides();
    const std::optional<QUuid> primary = m_model.effectivePrimarySelectedButtonId();
    const std::optional<QUuid> manipulated = m_model.canvasManipulatingButtonId();
    std::optional<QUuid> soleMaster;
    int masters = 0;
    for (const ButtonDefinition& button : m_model.buttons()) {
        if (button.type == ButtonType::master) {
            ++masters;
            soleMaster = button.id;
        }
    }
    if (masters != 1)
        soleMaster.reset();
    const QSet<QUuid>& selected = m_model.selectedButtonIds();
    for (const ButtonDefinition* definition : buttonsInDrawingOrder()) {
        const auto wrapper = m_wrappers.find(definition->id);
        ButtonCanvasButton button;
        button.definition = *definition;
        button.frame = wrapper != m_wrappers.end() ? wrapper->second->rect()
                                                   : mapRectForDisplay(definition->frame);
        button.fontSize = mapFontSizeForDisplay(definition->fontSize);
        button.isSelected = selected.contains(definition->id);
        button.editingMode = scene.editingMode;
        button.showsResizeHandles = scene.editingMode && primary == definition->id;
        button.showsEditContextMenu = scene.editingMode && m_allowsLayoutEditing;
        button.contextDeleteDisabled = soleMaster == definition->id;
        button.stackingOrder = m_model.canvasStackingOrder(definition->id);
        button.isManipulated = manipulated == definition->id;
        scene.buttons.append(button);
    }
    return scene;
}

std::optional<QRectF> ButtonPanelCanvas::drawnFrame(const QUuid& id) const
{
    const auto wrapper = m_wrappers.find(id);
    if (wrapper == m_wrappers.end())
        return std::nullopt;
    return wrapper->second->rect();
}

std::optional<ButtonPanelCanvas::Hit> ButtonPanelCanvas::editHit(const QPointF& point) const
{
    const QList<const ButtonDefinition*> order = buttonsInDrawingOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto wrapper = m_wrappers.find((*it)->id);
        if (wrapper == m_wrappers.end())
            continue;
        const DraggableResizableView& view = *wrapper->second;
        if (const auto knob = view.overlay().knobAt(view.rect(), point))
            return Hit{(*it)->id, knob};
        if (view.overlay().bodyContains(view.rect(), point))
            return Hit{(*it)->id, std::nullopt};
    }
    return std::nullopt;
}

std::optional<QUuid> ButtonPanelCanvas::faceHit(const QPointF& point) const
{
    const QList<const ButtonDefinition*> order = buttonsInDrawingOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto wrapper = m_wrappers.find((*it)->id);
        if (wrapper == m_wrappers.end())
            continue;
        if (buttonOutlineShape((*it)->shape).path(wrapper->second->rect()).contains(point))
            return (*it)->id;
    }
    return std::nullopt;
}

void ButtonPanelCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    m_renderer.paint(painter, scene(), event->rect());
}

void ButtonPanelCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF position = event->position();
    m_inPointerEvent = true;
    m_gesture = {};
    m_gesture.pressPosition = position;
    if (m_model.editingMode()) {
        // A click in the scrolling canvas takes the keys in edit mode; over the viewer only the
        // selection's focus request does.
        if (!m_passesEmptyClicks)
            setFocus(Qt::MouseFocusReason);
        if (const auto hit = editHit(position)) {
            m_gesture.id = hit->id;
            DraggableResizableView& wrapper = wrapperFor(hit->id);
            if (hit->knob) {
                m_gesture.kind = GestureKind::knob;
                m_gesture.anchor = *hit->knob;
                const QRectF old = wrapper.rect();
                wrapper.knobDragChanged(*hit->knob, {0, 0}); // a knob acts from the press on
                updateButtonArea(old);
                updateButtonArea(wrapper.rect());
            } else {
                m_gesture.kind = GestureKind::body;
            }
        } else {
            m_gesture.kind = GestureKind::marquee;
            const bool command = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
            m_model.beginMarquee(position, position, command);
        }
    } else if (const auto id = faceHit(position)) {
        m_gesture.kind = GestureKind::tap;
        m_gesture.id = *id;
    } else if (m_passesEmptyClicks) {
        event->ignore();
    }
    finishPointerEvent();
}

void ButtonPanelCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_gesture.kind == GestureKind::none)
        return;
    const QPointF position = event->position();
    const QPointF translation = position - m_gesture.pressPosition;
    m_inPointerEvent = true;
    switch (m_gesture.kind) {
    case GestureKind::body:
    case GestureKind::knob: {
        DraggableResizableView& wrapper = wrapperFor(m_gesture.id);
        const QRectF old = wrapper.rect();
        if (m_gesture.kind == GestureKind::body)
            wrapper.bodyDragChanged(translation);
        else
            wrapper.knobDragChanged(m_gesture.anchor, translation);
        if (wrapper.rect() != old) {
            updateButtonArea(old);
            updateButtonArea(wrapper.rect());
        }
        break;
    }
    case GestureKind::marquee:
        m_model.beginMarquee(m_gesture.pressPosition, position, false);
        break;
    case GestureKind::tap:
    case GestureKind::none:
        break;
    }
    finishPointerEvent();
}

void ButtonPanelCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_gesture.kind == GestureKind::none) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Gesture gesture = m_gesture;
    m_gesture = {};
    const QPointF position = event->position();
    m_inPointerEvent = true;
    switch (gesture.kind) {
    case GestureKind::body: {
        DraggableResizableView& wrapper = wrapperFor(gesture.id);
        const bool command = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
        wrapper.bodyDragEnded(position - gesture.pressPosition, command);
        break;
    }
    case GestureKind::knob:
        wrapperFor(gesture.id).knobDragEnded();
        break;
    case GestureKind::marquee:
        m_model.beginMarquee(gesture.pressPosition, position, false);
        m_model.updateMarqueeSelection();
        break;
    case GestureKind::tap: {
        // The click ends on the button it began on.
        if (faceHit(position) == gesture.id)
            activate(gesture.id);
        break;
    }
    case GestureKind::none:
        break;
    }
    if (gesture.kind == GestureKind::body || gesture.kind == GestureKind::knob) {
        syncWithModel();
        const auto wrapper = m_wrappers.find(gesture.id);
        if (wrapper != m_wrappers.end()) {
            const QRectF old = wrapper->second->rect();
            wrapper->second->showModelFrame();
            updateButtonArea(old);
            updateButtonArea(wrapper->second->rect());
        }
    }
    finishPointerEvent();
}

void ButtonPanelCanvas::finishPointerEvent()
{
    m_inPointerEvent = false;
    if (m_syncPending)
        syncWithModel();
}

void ButtonPanelCanvas::updateMarqueeArea()
{
    const std::optional<QRectF> marquee = m_model.marqueeRect();
    if (m_drawnMarquee)
        update(m_drawnMarquee->adjusted(-2, -2, 2, 2).toAlignedRect());
    if (marquee)
        update(marquee->adjusted(-2, -2, 2, 2).toAlignedRect());
    m_drawnMarquee = marquee;
}

void ButtonPanelCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_model.editingMode() || !m_allowsLayoutEditing) {
        event->ignore();
        return;
    }
    const auto hit = editHit(event->pos());
    if (!hit) {
        event->ignore();
        return;
    }
    showContextMenu(hit->id, event->globalPos());
}

void ButtonPanelCanvas::showContextMenu(const QUuid& id, const QPoint& globalPosition)
{
    if (m_contextMenu)
        m_contextMenu->close();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("buttonPanelContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* duplicate = menu->addAction(localizedAppString(QStringLiteral("marking.duplicar")));
    duplicate->setObjectName(QStringLiteral("duplicateButtonAction"));
    connect(duplicate, &QAction::triggered, this, [this, id] { m_model.duplicateButton(id); });
    QAction* remove = menu->addAction(localizedAppString(QStringLiteral("marking.eliminar")));
    remove->setObjectName(QStringLiteral("deleteButtonAction"));
    remove->setEnabled(!m_model.isSoleMasterButton(id));
    connect(remove, &QAction::triggered, this,
            [this, id] { m_model.setPendingContextDeleteButtonId(id); });
    m_contextMenu = menu;
    menu->popup(globalPosition);
}

void ButtonPanelCanvas::keyPressEvent(QKeyEvent* event)
{
    if (m_model.handleCanvasKeyPress(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event); // not ours: on to the window's handlers
}

void ButtonPanelCanvas::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        refreshColors();
    QWidget::changeEvent(event);
}
