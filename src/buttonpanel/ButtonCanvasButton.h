#pragma once

#include "model/ButtonLayoutSnapshot.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

class QPainter;

// What the canvas gives one button on every redraw (display points).
struct ButtonCanvasButton {
    ButtonDefinition definition;
    QRectF frame;         // where the face is drawn: the wrapper's frame
    double fontSize = 16; // the display font size, before the 8...96 clamp
    bool isSelected = false;
    bool showsResizeHandles = false;
    bool editingMode = false;
    bool showsEditContextMenu = false;
    bool contextDeleteDisabled = false;
    int stackingOrder = 1;
    // Being dragged or resized: drawn directly, not kept in the picture cache.
    bool isManipulated = false;
};

// Paints canvas buttons: glow, fill, outline, selection ring, title and badges, and the resize
// knobs. A button's picture is kept, keyed by everything it shows, so a redraw of an unchanged
// button is one image copy; title layouts are kept too.
class ButtonFacePainter {
public:
    // `primaryText`: the label colour of the palette (glow); `controlBackground`: knob fill.
    void setColors(const QColor& primaryText, const QColor& controlBackground);

    void paintButton(QPainter& painter, const ButtonCanvasButton& button);
    // The eight knobs around `box` (the overlay box, at least the minimum size).
    void paintKnobs(QPainter& painter, const QRectF& box) const;

    // How far around the face drawing may reach (glow, ring, badges, knobs).
    static double paintMargin();

    static QColor systemBlue();

    // The laid-out title of a face of this size: lines centred, at most three, shrunk down to
    // 55 % of the size when it does not fit.
    struct TitleLayout {
        QFont font;
        QStringList lines;
        QList<QPointF> offsets; // of each line's baseline start from the face's centre
    };
    const TitleLayout& titleLayout(const QString& title, double fontSize, const QSizeF& face);

    // Paints the face without the picture cache.
    void paintFace(QPainter& painter, const ButtonCanvasButton& button, const QRectF& face);

private:
    struct Badge {
        QString text;
        double ascent = 0;
        QSizeF size;
    };
    const Badge& badge(const QString& text, bool shortcut);
    void paintBadges(QPainter& painter, const ButtonCanvasButton& button, const QRectF& face);

    QColor m_primaryText = Qt::black;
    QColor m_controlBackground = Qt::white;
    QHash<QString, TitleLayout> m_titles;
    QHash<QString, Badge> m_badges;
    QHash<QString, QImage> m_pictures;
    QSet<QString> m_seenOnce;
};
