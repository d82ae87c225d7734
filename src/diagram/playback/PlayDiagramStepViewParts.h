#pragma once

#include <QPointer>
#include <QPropertyAnimation>

#include <functional>

class QMenu;
class QScrollBar;
class QWidget;

// What the filmstrip and the grid share.

// The step menu of step `index`: rename (only with a callback), duplicate, and the destructive
// delete (only with at least two steps); entries disabled unless `enabled`.
QMenu* makePlayDiagramStepMenu(QWidget* parent, int index, int stepCount, bool enabled,
                               const std::function<void(int)>& onRename,
                               const std::function<void(int)>& onDuplicate,
                               const std::function<void(int)>& onDelete);

// Scrolls to `target`: at once, or eased in and out over 0.2 s. A running scroll is replaced.
void scrollPlayDiagramStepView(QScrollBar* bar, int target, bool animated,
                               QPointer<QPropertyAnimation>& running);

#include <QAbstractButton>
#include <QFont>

// The tile that adds a step: a symbol over a short text, centred on a faint rounded fill.
class PlayDiagramAddStepTile : public QAbstractButton {
public:
    PlayDiagramAddStepTile(const QString& symbol, double symbolSize, const QString& text,
                           const QFont& font, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    double m_symbolSize;
};
