#pragma once

#include "model/PlayPlayer.h"

#include <QColor>
#include <QLineF>
#include <QPixmap>
#include <QToolButton>

#include <array>
#include <functional>
#include <optional>

// Players as the pickers list them: by label as a person reads them ("2" before "10", letter
// case ignored), equal labels in the caller's order.
QList<PlayPlayer> pickerSortedPlayers(const QList<PlayPlayer>& players);
// What a closed picker shows: the prefix and the current player's label (the first with the id
// in the caller's order), else the fallback.
QString passTargetCollapsedText(const QList<PlayPlayer>& players,
                                const std::optional<QUuid>& currentPlayerId);
QString strokeStartCollapsedText(const QList<PlayPlayer>& players,
                                 const std::optional<QUuid>& currentPlayerId);
// "Pase a %@" or "Jugador %@" looked up and filled with the label.
QString pickerRowTitle(const QString& formatKey, const QString& label);

// A pill-shaped pull-down on the court; its menu opens at once on a press.
class PlayDiagramPlayerPickerButton : public QToolButton {
public:
    PlayDiagramPlayerPickerButton(QColor fill, QColor border, QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QColor m_border;
};

// Chooses the receiver of the selected pass.
class PlayDiagramPassTargetPlayerPicker : public PlayDiagramPlayerPickerButton {
public:
    explicit PlayDiagramPassTargetPlayerPicker(QWidget* parent = nullptr);
    void setPlayers(const QList<PlayPlayer>& players, const std::optional<QUuid>& currentPlayerId);
    std::function<void(const QUuid&)> onSelect;
};

// Anchors the start of the selected stroke to a player, or frees it.
class PlayDiagramStrokeStartPlayerPicker : public PlayDiagramPlayerPickerButton {
public:
    explicit PlayDiagramStrokeStartPlayerPicker(QWidget* parent = nullptr);
    void setPlayers(const QList<PlayPlayer>& players, const std::optional<QUuid>& currentPlayerId);
    std::function<void(const QUuid&)> onSelect;
    std::function<void()> onDetach;
};

// The hand-off glyph in a w x h frame: the main line, then the left and right bars.
std::array<QLineF, 3> handoffIconSegments(double width, double height);
void paintHandoffIcon(QPainter& painter, const QRectF& rect, const QColor& color);

// The hand-off glyph as a view: a fixed 30 x 14 frame drawn in one colour, and the same picture
// for a button's icon.
class PlayDiagramHandoffIcon : public QWidget {
public:
    static constexpr QSize frameSize{30, 14};

    explicit PlayDiagramHandoffIcon(QColor color, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    static QPixmap pixmap(const QColor& color, double devicePixelRatio);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};
