#include "support/WheelInput.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

constexpr int kNotchAngle = 120;

QWidget* turnOneNotch(QWidget* window, QPoint inWindow, int angle)
{
    QWidget* receiver = window->childAt(inWindow);
    if (!receiver)
        receiver = window;
    const QPoint at = receiver->mapFrom(window, inWindow);
    QWheelEvent event(at, receiver->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    // What the window's own delivery calls: sendEvent would take the mark off again.
    QApplication::instance()->notify(receiver, &event);
    return receiver;
}

} // namespace

QWidgetList turnWheelAt(QWidget* widget, QPoint local, int notches)
{
    QWidget* window = widget->window();
    const QPoint inWindow = widget->mapTo(window, local);
    QWidgetList receivers;
    for (int notch = 0; notch < std::abs(notches); ++notch)
        receivers.append(turnOneNotch(window, inWindow, notches < 0 ? -kNotchAngle : kNotchAngle));
    return receivers;
}

QWidgetList turnWheelOver(QWidget* widget, int notches)
{
    return turnWheelAt(widget, widget->rect().center(), notches);
}

namespace {

bool isValueControl(const QWidget* widget)
{
    if (qobject_cast<const QScrollBar*>(widget))
        return false;
    return qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget);
}

QVariant shownValue(const QWidget* control)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return QVariantList{combo->currentIndex(), combo->currentText()};
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(control))
        return slider->value();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control))
        return spin->text();
    return {};
}

QString nameOf(const QWidget* control)
{
    if (!control->objectName().isEmpty())
        return control->objectName();
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    return QString::fromLatin1(control->metaObject()->className());
}

// The vertical scroll bars of the panes that hold the control in their views, nearest first:
// a wheel that the nearest cannot take scrolls the next.
QList<QScrollBar*> barsHolding(const QWidget* control)
{
    QList<QScrollBar*> bars;
    for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        auto* pane = qobject_cast<QAbstractScrollArea*>(parent);
        if (pane && pane->viewport()->isAncestorOf(control))
            bars.append(pane->verticalScrollBar());
    }
    return bars;
}

QList<int> positionsOf(const QList<QScrollBar*>& bars)
{
    QList<int> positions;
    for (const QScrollBar* bar : bars)
        positions.append(bar->value());
    return positions;
}

void bringIntoView(QWidget* control)
{
    for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* pane = qobject_cast<QScrollArea*>(parent);
            pane && pane->viewport()->isAncestorOf(control))
            pane->ensureWidgetVisible(control, 0, 0);
    }
}

// Widgets added to a shown window show on the event loop's next turn, and their layouts then
// lay them out.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

bool holds(const QWidget* control, const QWidget* child)
{
    return child && (child == control || control->isAncestorOf(child));
}

// A point of the control that the window finds under the pointer there: the middle, else
// another point along its middle line, where another widget lies over part of it.
std::optional<QPoint> pointOver(const QWidget* control)
{
    const QWidget* window = control->window();
    const int y = control->height() / 2;
    QList<int> columns{control->width() / 2};
    for (int tenth = 1; tenth < 10; ++tenth)
        columns.append(control->width() * tenth / 10);
    for (const int x : columns) {
        const QPoint point(x, y);
        if (holds(control, window->childAt(control->mapTo(window, point))))
            return point;
    }
    return std::nullopt;
}

QWidgetList turnOver(QWidget* control, int notches)
{
    const std::optional<QPoint> point = pointOver(control);
    return point ? turnWheelAt(control, *point, notches) : QWidgetList();
}

// A sheet that has closed can leave the window inactive, where no widget has the focus.
bool activateWindowOf(QWidget* control)
{
    control->activateWindow();
    return QTest::qWaitForWindowActive(control->window());
}

void turnUnfocused(QWidget* control, const std::function<QVariant()>& stored,
                   WheelOverValueControl& result)
{
    if (!activateWindowOf(control))
        return;
    if (control->hasFocus())
        control->clearFocus();
    bringIntoView(control);
    const QWidget* focus = QApplication::focusWidget();
    const QVariant value = shownValue(control);
    const QVariant storedBefore = stored ? stored() : QVariant();
    const QList<QScrollBar*> bars = barsHolding(control);
    const QList<int> scrolled = positionsOf(bars);
    // Down while a pane can go down, else up.
    const bool canGoDown = std::any_of(bars.begin(), bars.end(), [](const QScrollBar* bar) {
        return bar->value() < bar->maximum();
    });
    const int notches = canGoDown ? -1 : 1;
    const QPointer<QWidget> watched(control);
    const QWidgetList under = turnOver(control, notches);
    result.reachedIt = !under.isEmpty() && watched && holds(control, under.first());
    result.keptTheValue =
        watched && shownValue(control) == value && (!stored || stored() == storedBefore);
    result.keptTheFocus = QApplication::focusWidget() == focus;
    result.scrolledThePane = positionsOf(bars) != scrolled;
}

void turnFocused(QWidget* control, WheelOverValueControl& result)
{
    if (!activateWindowOf(control))
        return;
    control->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([control] { return control->hasFocus(); }, 1000))
        return;
    const QPointer<QWidget> watched(control);
    const QVariant value = shownValue(control);
    // At the end of its range a control takes no notch that way (the pane scrolls instead): the
    // other way then.
    for (const int notches : {-1, 1}) {
        bringIntoView(control);
        turnOver(control, notches);
        if (!watched || shownValue(control) != value) {
            result.focusedTookTheWheel = true;
            break;
        }
    }
    if (watched)
        control->clearFocus();
}

} // namespace

namespace {

// The value controls shown and enabled under `root`, each with a name that tells it from the
// others of the same name by its place among them.
QList<std::pair<QString, QWidget*>> shownValueControls(QWidget* root)
{
    QList<std::pair<QString, QWidget*>> controls;
    QHash<QString, int> seen;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!isValueControl(widget) || !widget->isVisible() || !widget->isEnabled())
            continue;
        const QString name = nameOf(widget);
        const int place = seen[name]++;
        controls.append({place ? name + QStringLiteral(" #%1").arg(place + 1) : name, widget});
    }
    return controls;
}

} // namespace

QList<WheelOverValueControl> turnWheelOverEveryValueControl(const std::function<QWidget*()>& root,
                                                            const std::function<QVariant()>& stored)
{
    QList<WheelOverValueControl> results;
    QStringList done;
    // Looked for again after each control: a change made through one can rebuild the others.
    for (int round = 0; round < 500; ++round) {
        settle();
        QWidget* shown = root();
        if (!shown)
            break;
        QWidget* control = nullptr;
        WheelOverValueControl result;
        for (const auto& [name, widget] : shownValueControls(shown)) {
            if (!done.contains(name)) {
                result.control = name;
                control = widget;
                break;
            }
        }
        if (!control)
            break;
        done << result.control;
        const QPointer<QWidget> watched(control);
        turnUnfocused(control, stored, result);
        if (watched)
            turnFocused(control, result);
        results.append(result);
    }
    return results;
}

QStringList expectUnfocusedWheelChangesNothing(const std::function<QWidget*()>& root,
                                               bool inScrolledPane,
                                               const std::function<QVariant()>& stored)
{
    QStringList names;
    const QList<WheelOverValueControl> results = turnWheelOverEveryValueControl(root, stored);
    EXPECT_FALSE(results.isEmpty()) << "no value control shown";
    for (const WheelOverValueControl& result : results) {
        const std::string name = result.control.toStdString();
        EXPECT_TRUE(result.reachedIt) << name << ": the pointer is not over it";
        EXPECT_TRUE(result.keptTheValue) << name << ": an unfocused wheel changed its value";
        EXPECT_TRUE(result.keptTheFocus) << name << ": an unfocused wheel moved the focus";
        EXPECT_EQ(result.scrolledThePane, inScrolledPane)
            << name << (inScrolledPane ? ": its pane did not scroll" : ": a pane scrolled");
        EXPECT_TRUE(result.focusedTookTheWheel) << name << ": a focused wheel changed nothing";
        names << result.control;
    }
    return names;
}

QStringList expectUnfocusedWheelChangesNothing(QWidget* root, bool inScrolledPane,
                                               const std::function<QVariant()>& stored)
{
    const QPointer<QWidget> held(root);
    return expectUnfocusedWheelChangesNothing([held] { return held.data(); }, inScrolledPane,
                                              stored);
}
