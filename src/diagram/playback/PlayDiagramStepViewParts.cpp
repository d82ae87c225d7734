#include "diagram/playback/PlayDiagramStepViewParts.h"

#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

QMenu* makePlayDiagramStepMenu(QWidget* parent, int index, int stepCount, bool enabled,
                               const std::function<void(int)>& onRename,
                               const std::function<void(int)>& onDuplicate,
                               const std::function<void(int)>& onDelete)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("stepMenu"));
    const auto add = [&](const char* key, const std::function<void(int)>& action) {
        QAction* entry = menu->addAction(localizedAppString(QString::fromLatin1(key)));
        entry->setEnabled(enabled);
        QObject::connect(entry, &QAction::triggered, menu, [action, index] {
            if (action)
                action(index);
        });
        return entry;
    };
    if (onRename)
        add("diagram.renombrar.cuadro", onRename);
    add("diagram.duplicar.cuadro", onDuplicate);
    if (stepCount >= 2)
        add("diagram.eliminar.cuadro", onDelete)->setProperty("destructive", true);
    return menu;
}

void scrollPlayDiagramStepView(QScrollBar* bar, int target, bool animated,
                               QPointer<QPropertyAnimation>& running)
{
    if (running)
        running->stop();
    if (!animated) {
        bar->setValue(target);
        return;
    }
    auto* animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(200);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    running = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

PlayDiagramAddStepTile::PlayDiagramAddStepTile(const QString& symbol, double symbolSize,
                                               const QString& text, const QFont& font,
                                               QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_symbolSize(symbolSize)
{
    setText(text);
    setFont(font);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
}

void PlayDiagramAddStepTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor secondary = uiColor(UiColor::secondary, palette());
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(outline, uiColorWithOpacity(secondary, isDown() ? 0.16 : 0.08));
    const QColor ink =
        isEnabled() ? uiColor(UiColor::primary, palette()) : uiColor(UiColor::tertiary, palette());
    const QFontMetricsF metrics(font());
    const double gap = 8;
    const double total = m_symbolSize + gap + metrics.height();
    const double top = (height() - total) / 2;
    uiPaintSymbol(painter, QRectF((width() - m_symbolSize) / 2, top, m_symbolSize, m_symbolSize),
                  m_symbol, ink);
    painter.setPen(ink);
    painter.drawText(QRectF(4, top + m_symbolSize + gap, width() - 8, metrics.height()),
                     Qt::AlignCenter, metrics.elidedText(text(), Qt::ElideRight, width() - 8));
}
