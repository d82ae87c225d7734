#pragma once

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <optional>

class QLayout;

// Small widgets the shared views are built from.

// A symbol drawn in one colour, centred in a box of `frameWidth` (its own size when 0) by the
// symbol's size. Takes no clicks.
class UiSymbolView : public QWidget {
    Q_OBJECT
public:
    UiSymbolView(const QString& symbol, const QColor& color, double symbolSize,
                 double frameWidth = 0, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    const QColor& color() const { return m_color; }
    void setSymbol(const QString& symbol);
    void setColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QColor m_color;
    double m_symbolSize;
    double m_frameWidth;
};

// One line of text cut short with an ellipsis where it does not fit.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    ElidedLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    QString shownText() const;
    void setTextColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    Qt::TextElideMode m_mode;
    std::optional<QColor> m_color;
};

// Widgets added to a layout whose widget is on screen are shown by Qt a turn later, so a frame
// painted in between lacks them: this shows them and lays them out at once.
void showAddedWidgetsNow(QLayout* layout);

// A label in a text style and colour; wrapping labels grow to the height they need.
QLabel* makeStyledLabel(const QString& text, const QFont& font, const QColor& color,
                        bool wrap = false, QWidget* parent = nullptr);

// The look of buttons: a filled accent button (red when destructive), or a plain bordered one.
// Buttons of the shared views never become default buttons, so Return does not press them.
enum class UiButtonLook { bordered, prominent, prominentDestructive, borderedDestructive };
void applyButtonLook(QPushButton* button, UiButtonLook look);
