#include "diagram/editor/PlayDiagramPlayerPickers.h"

#include "platform/LocalizedFormat.h"
#include "platform/Localization.h"
#include "ui/NameOrdering.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

std::optional<QString> currentLabel(const QList<PlayPlayer>& players,
                                    const std::optional<QUuid>& currentPlayerId)
{
    if (!currentPlayerId)
        return std::nullopt;
    for (const PlayPlayer& player : players) {
        if (player.id == *currentPlayerId)
            return player.label;
    }
    return std::nullopt;
}

QAction* addPlayerRow(QMenu* menu, const PlayPlayer& player, const QString& formatKey,
                      const std::optional<QUuid>& currentPlayerId)
{
    QAction* action = menu->addAction(pickerRowTitle(formatKey, player.label));
    action->setData(player.id);
    if (currentPlayerId && player.id == *currentPlayerId) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    return action;
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace

QList<PlayPlayer> pickerSortedPlayers(const QList<PlayPlayer>& players)
{
    QList<PlayPlayer> sorted = players;
    std::stable_sort(sorted.begin(), sorted.end(), [](const PlayPlayer& a, const PlayPlayer& b) {
        return localizedStandardLessThan(a.label, b.label);
    });
    return sorted;
}

QString passTargetCollapsedText(const QList<PlayPlayer>& players,
                                const std::optional<QUuid>& currentPlayerId)
{
    const std::optional<QString> label = currentLabel(players, currentPlayerId);
    return QStringLiteral("\u2192 ") + label.value_or(QStringLiteral("?"));
}

QString strokeStartCollapsedText(const QList<PlayPlayer>& players,
                                 const std::optional<QUuid>& currentPlayerId)
{
    const std::optional<QString> label = currentLabel(players, currentPlayerId);
    return label ? localizedAppFormat(QStringLiteral("diagram.origen.jugador.fmt"), {*label})
                 : localizedAppString(QStringLiteral("diagram.origen"));
}

QString pickerRowTitle(const QString& formatKey, const QString& label)
{
    return formatLocalized(localizedAppString(formatKey), {label});
}

PlayDiagramPlayerPickerButton::PlayDiagramPlayerPickerButton(QColor fill, QColor border,
                                                             QWidget* parent)
    : QToolButton(parent), m_fill(fill), m_border(border)
{
    setPopupMode(QToolButton::InstantPopup);
    setCursor(Qt::PointingHandCursor);
    QFont small = font();
    small.setPointSizeF(10);
    small.setBold(true);
    setFont(small);
}

QSize PlayDiagramPlayerPickerButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Text, 3 points, an 8-point chevron; 6 points each side and 4 above and below.
    const int width = metrics.horizontalAdvance(text()) + 3 + 8 + 12;
    const int height = std::max(metrics.height(), 8) + 8;
    return {width, height};
}

void PlayDiagramPlayerPickerButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = box.height() / 2;
    // Without colours of its own the pill takes the window's.
    painter.setBrush(m_fill.isValid() ? m_fill : palette().color(QPalette::Window));
    painter.setPen(QPen(m_border.isValid() ? m_border
                                           : withAlpha(palette().color(QPalette::WindowText), 0.35),
                        1));
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QRectF textRect = box.adjusted(6, 0, -6 - 3 - 8, 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
    // The chevron.
    const QPointF c(box.right() - 6 - 4, box.center().y());
    QPen chevron(palette().color(QPalette::WindowText), 1.5, Qt::SolidLine, Qt::RoundCap,
                 Qt::RoundJoin);
    painter.setPen(chevron);
    painter.drawPolyline(QList<QPointF>{c + QPointF(-3, -1.5), c + QPointF(0, 1.5),
                                        c + QPointF(3, -1.5)});
}

PlayDiagramPassTargetPlayerPicker::PlayDiagramPassTargetPlayerPicker(QWidget* parent)
    : PlayDiagramPlayerPickerButton(withAlpha(QColor(0x0a, 0x84, 0xff), 0.12),
                                    withAlpha(QColor(0x0a, 0x84, 0xff), 0.55), parent)
{
    setObjectName(QStringLiteral("passTargetPicker"));
    setMenu(new QMenu(this));
    setToolTip(localizedAppString(QStringLiteral("diagram.receptor.del.pase")));
    connect(menu(), &QMenu::triggered, this, [this](QAction* action) {
        if (onSelect && action->data().isValid())
            onSelect(action->data().toUuid());
    });
}

void PlayDiagramPassTargetPlayerPicker::setPlayers(const QList<PlayPlayer>& players,
                                                   const std::optional<QUuid>& currentPlayerId)
{
    setText(passTargetCollapsedText(players, currentPlayerId));
    QMenu* rows = menu();
    rows->clear();
    const QList<PlayPlayer> sorted = pickerSortedPlayers(players);
    if (sorted.isEmpty()) {
        QAction* empty =
            rows->addAction(localizedAppString(QStringLiteral("diagram.sin.jugadores.disponibles")));
        empty->setEnabled(false);
    }
    for (const PlayPlayer& player : sorted)
        addPlayerRow(rows, player, QStringLiteral("Pase a %@"), currentPlayerId);
    resize(sizeHint());
}

PlayDiagramStrokeStartPlayerPicker::PlayDiagramStrokeStartPlayerPicker(QWidget* parent)
    : PlayDiagramPlayerPickerButton(QColor(), QColor(), parent)
{
    setObjectName(QStringLiteral("strokeStartPicker"));
    setMenu(new QMenu(this));
    setToolTip(localizedAppString(QStringLiteral("diagram.anclar.origen.a.jugador.o.dejarlo.libre")));
    connect(menu(), &QMenu::triggered, this, [this](QAction* action) {
        if (!action->data().isValid()) {
            if (onDetach)
                onDetach();
        } else if (onSelect) {
            onSelect(action->data().toUuid());
        }
    });
}

void PlayDiagramStrokeStartPlayerPicker::setPlayers(const QList<PlayPlayer>& players,
                                                    const std::optional<QUuid>& currentPlayerId)
{
    setText(strokeStartCollapsedText(players, currentPlayerId));
    QMenu* rows = menu();
    rows->clear();
    rows->addAction(localizedAppString(QStringLiteral("diagram.origen.libre")));
    const QList<PlayPlayer> sorted = pickerSortedPlayers(players);
    if (!sorted.isEmpty())
        rows->addSeparator();
    for (const PlayPlayer& player : sorted)
        addPlayerRow(rows, player, QStringLiteral("Jugador %@"), currentPlayerId);
    resize(sizeHint());
}

std::array<QLineF, 3> handoffIconSegments(double width, double height)
{
    const double cx = width * 0.5;
    const double cy = height * 0.5;
    const double s = std::max(height * 0.0625, 0.55);
    return {QLineF(cx - 16 * s, cy, cx + 16 * s, cy),
            QLineF(cx - 3.5 * s, cy - 8 * s, cx - 3.5 * s, cy + 8 * s),
            QLineF(cx + 3.5 * s, cy - 8 * s, cx + 3.5 * s, cy + 8 * s)};
}

void paintHandoffIcon(QPainter& painter, const QRectF& rect, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    QColor halo(Qt::white);
    halo.setAlphaF(0.95);
    QPen haloPen(halo, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPen linePen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    haloPen.setMiterLimit(10);
    linePen.setMiterLimit(10);
    // Each bar's halo covers the main line beside it, leaving a thin gap where they cross.
    for (const QLineF& segment : handoffIconSegments(rect.width(), rect.height())) {
        painter.setPen(haloPen);
        painter.drawLine(segment);
        painter.setPen(linePen);
        painter.drawLine(segment);
    }
    painter.restore();
}

PlayDiagramHandoffIcon::PlayDiagramHandoffIcon(QColor color, QWidget* parent)
    : QWidget(parent), m_color(std::move(color))
{
    setFixedSize(frameSize);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(localizedAppString(QStringLiteral("diagram.pase.mano.a.mano")));
}

void PlayDiagramHandoffIcon::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QPixmap PlayDiagramHandoffIcon::pixmap(const QColor& color, double devicePixelRatio)
{
    const double ratio = std::max(devicePixelRatio, 1.0);
    QPixmap picture(QSize(int(std::ceil(frameSize.width() * ratio)),
                          int(std::ceil(frameSize.height() * ratio))));
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintHandoffIcon(painter, QRectF(QPointF(), QSizeF(frameSize)), color);
    return picture;
}

void PlayDiagramHandoffIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintHandoffIcon(painter, QRectF(rect()), m_color);
}
