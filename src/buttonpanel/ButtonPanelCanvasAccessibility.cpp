#include "buttonpanel/ButtonPanelCanvasAccessibility.h"

#include "buttonpanel/ButtonPanelCanvas.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"

#include <QWidget>

namespace {

QAccessibleInterface* buttonPanelCanvasAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String("ButtonPanelCanvas") || !object || !object->isWidgetType())
        return nullptr;
    return new ButtonPanelCanvasAccessible(static_cast<ButtonPanelCanvas*>(object));
}

} // namespace

void installButtonPanelCanvasAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(buttonPanelCanvasAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

// --- The canvas -----------------------------------------------------------------------------

ButtonPanelCanvasAccessible::ButtonPanelCanvasAccessible(ButtonPanelCanvas* canvas)
    : QAccessibleWidget(canvas, QAccessible::Pane)
{
}

ButtonPanelCanvasAccessible::~ButtonPanelCanvasAccessible()
{
    for (const QAccessible::Id id : std::as_const(m_buttons))
        QAccessible::deleteAccessibleInterface(id);
}

ButtonPanelCanvas* ButtonPanelCanvasAccessible::canvas() const
{
    return static_cast<ButtonPanelCanvas*>(widget());
}

void ButtonPanelCanvasAccessible::forgetHiddenButtons(const QList<QUuid>& shown) const
{
    for (auto it = m_buttons.begin(); it != m_buttons.end();) {
        if (shown.contains(it.key())) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it.value());
        it = m_buttons.erase(it);
    }
}

QAccessibleInterface* ButtonPanelCanvasAccessible::buttonInterface(const QUuid& id) const
{
    if (const auto known = m_buttons.constFind(id); known != m_buttons.constEnd()) {
        if (QAccessibleInterface* made = QAccessible::accessibleInterface(*known))
            return made;
    }
    auto* made = new ButtonPanelCanvasButtonAccessible(canvas(), id);
    m_buttons.insert(id, QAccessible::registerAccessibleInterface(made));
    return made;
}

int ButtonPanelCanvasAccessible::childCount() const
{
    return int(canvas()->shownButtonIds().size());
}

QAccessibleInterface* ButtonPanelCanvasAccessible::child(int index) const
{
    const QList<QUuid> shown = canvas()->shownButtonIds();
    forgetHiddenButtons(shown);
    if (index < 0 || index >= shown.size())
        return nullptr;
    return buttonInterface(shown.at(index));
}

int ButtonPanelCanvasAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* button = dynamic_cast<const ButtonPanelCanvasButtonAccessible*>(child);
    if (!button || button->canvas() != canvas())
        return -1;
    return int(canvas()->shownButtonIds().indexOf(button->buttonId()));
}

QAccessibleInterface* ButtonPanelCanvasAccessible::childAt(int x, int y) const
{
    const auto id = canvas()->buttonAt(QPointF(canvas()->mapFromGlobal(QPoint(x, y))));
    if (!id)
        return nullptr;
    forgetHiddenButtons(canvas()->shownButtonIds());
    return buttonInterface(*id);
}

// --- One button -----------------------------------------------------------------------------

ButtonPanelCanvasButtonAccessible::ButtonPanelCanvasButtonAccessible(ButtonPanelCanvas* canvas,
                                                                     const QUuid& id)
    : m_canvas(canvas), m_id(id)
{
}

bool ButtonPanelCanvasButtonAccessible::isValid() const
{
    return m_canvas && m_canvas->drawnFrame(m_id).has_value();
}

QWindow* ButtonPanelCanvasButtonAccessible::window() const
{
    return m_canvas ? m_canvas->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ButtonPanelCanvasButtonAccessible::parent() const
{
    return m_canvas ? QAccessible::queryAccessibleInterface(m_canvas.data()) : nullptr;
}

QString ButtonPanelCanvasButtonAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    const ButtonDefinition button = m_canvas->layoutModel().buttonOrPlaceholder(m_id);
    switch (t) {
    case QAccessible::Name:
        return button.title;
    case QAccessible::Accelerator:
        return button.shortcut ? button.shortcut->toUpper() : QString();
    default:
        return {};
    }
}

QRect ButtonPanelCanvasButtonAccessible::rect() const
{
    if (!m_canvas)
        return {};
    const auto frame = m_canvas->drawnFrame(m_id);
    if (!frame)
        return {};
    const QRect local = frame->toAlignedRect();
    return QRect(m_canvas->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State ButtonPanelCanvasButtonAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    // The panel shows the selection: a ring in edit mode, a glow while marking.
    const ButtonPanelLayoutModel& model = m_canvas->layoutModel();
    state.selectable = model.editingMode();
    state.selected = model.selectedButtonIds().contains(m_id);
    const QRect frame = m_canvas->drawnFrame(m_id)->toAlignedRect();
    state.invisible = !m_canvas->isVisible();
    state.offscreen = state.invisible || !m_canvas->visibleRegion().intersects(frame);
    state.disabled = !m_canvas->isEnabled();
    return state;
}

void* ButtonPanelCanvasButtonAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList ButtonPanelCanvasButtonAccessible::actionNames() const
{
    return {pressAction()};
}

void ButtonPanelCanvasButtonAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction() && isValid() && m_canvas->isEnabled())
        m_canvas->pressButton(m_id);
}

QStringList ButtonPanelCanvasButtonAccessible::keyBindingsForAction(const QString& actionName) const
{
    const QString key = text(QAccessible::Accelerator);
    if (actionName != pressAction() || key.isEmpty())
        return {};
    return {key};
}
