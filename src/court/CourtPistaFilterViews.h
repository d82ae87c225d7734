#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QPainter;

// The small pieces of the court filter bar: the menu labels, the menu rows, the colour dots and
// the pills of the active filters.

// A colour as a style sheet writes it: "rgba(r, g, b, a)", the alpha to three places.
inline QString courtStyleSheetRgba(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

// The 8-point dot in a category's or descriptor's colour, with a faint rim.
void paintCourtFilterColorDot(QPainter& painter, const QPointF& centre, const QString& colorHex);
QPixmap courtFilterColorDotPixmap(const QString& colorHex, double devicePixelRatio);

// "Categoría" alone, or "Categoría (2)" once values are chosen.
QString courtFilterMenuTitle(const QString& titleKey, int activeCount);

// One entry of a filter menu: a check mark when chosen, the colour dot, the name on one line and
// the count in parentheses at the right edge.
void configureCourtFilterMenuRow(QAction* action, bool isSelected, const QString& colorHex,
                                 const QString& name, int count, double devicePixelRatio);

// The button of one filter menu: symbol, title with the number of chosen values, on a rounded
// field.
class CourtPistaFilterMenuLabel : public QToolButton {
    Q_OBJECT
public:
    CourtPistaFilterMenuLabel(const QString& titleKey, const QString& systemImage,
                              QWidget* parent = nullptr);
    void setActiveCount(int activeCount);
    int activeCount() const { return m_activeCount; }

private:
    QString m_titleKey;
    int m_activeCount = 0;
};

// One chosen filter value as a tinted capsule with a button that removes it.
class CourtPistaActiveFilterPill : public QWidget {
    Q_OBJECT
public:
    CourtPistaActiveFilterPill(const QString& name, const QString& colorHex, int count,
                               std::function<void()> onRemove, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    int count() const { return m_count; }
    QToolButton* removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QString m_colorHex;
    int m_count;
    QLabel* m_nameLabel;
    QToolButton* m_remove;
};
