#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QMenu;

// How a tile's title fits its box: up to two lines of the 15-point semibold face, shrunk down
// to 65 % before the second line is cut short with an ellipsis.
struct PickerTileTitleFit {
    double scale = 1.0;
    QStringList lines;
    bool elided = false;
};
PickerTileTitleFit fitPickerTileTitle(const QString& text, double width, double height);

// One coloured tile of the pickers: a title of up to two lines, badges in the top-trailing
// corner (used in this match, has a diagram), a click action and a context menu built when it
// opens. Between minWidth + 20 and 188 points wide, exactly `height` tall plus nothing else.
class PickerPaletteButton : public QWidget {
    Q_OBJECT
public:
    struct Config {
        QString title; // a localisation key is shown localised
        QString colorHex;
        QString foregroundHex;
        bool showsUsedBadge = false;
        bool showsDiagramBadge = false;
        std::function<void()> action;
        std::function<void(QMenu& menu)> contextMenu; // adds the entries; none: no menu
        double minWidth = 128;
        double height = 50;
    };

    static constexpr double maximumTitleWidth = 168;
    static constexpr double horizontalPadding = 10;

    explicit PickerPaletteButton(Config config, QWidget* parent = nullptr);

    const Config& config() const { return m_config; }
    QString shownTitle() const { return m_title; }
    const PickerTileTitleFit& titleFit() const { return m_fit; }
    // The menu as it is built on a secondary click; null when the tile has none.
    QMenu* buildContextMenu();
    void trigger();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF usedBadgeRect() const;
    QRectF diagramBadgeRect() const;

    Config m_config;
    QString m_title;
    QSize m_size;
    PickerTileTitleFit m_fit;
    QColor m_background;
    QColor m_foreground;
    bool m_pressed = false;
};
