#pragma once

#include "model/ProductionTitleCardConfig.h"
#include "ui/UiBinding.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QSlider;

// Pieces the slide sheets share.

// The symbol of a title-card layer kind: text format, app fill or photo.
QString titleCardLayerKindSymbol(ProductionTitleCardLayerKind kind);
// The name a layer shows: its own, else what its kind is called.
QString titleCardLayerName(const ProductionTitleCardLayer& layer);

// A text cut after `maxLines` lines, the last ending in an ellipsis.
class LineLimitedLabel : public QWidget {
    Q_OBJECT
public:
    LineLimitedLabel(const QString& text, int maxLines, const QFont& font, const QColor& color,
                     QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    // The lines shown at the current width.
    QStringList shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesFor(double width) const;

    QString m_text;
    int m_maxLines;
    QColor m_color;
};

// "5.0 s": a duration with one decimal. The composed text goes through the localisation lookup
// as a key, so a table may reword it.
QString slideDurationText(double seconds);

// A slider over a duration binding, 1 to 30 seconds in steps of 0.5. A bound value outside that
// range is shown as it is until the slider moves.
class SlideDurationSlider : public QWidget {
    Q_OBJECT
public:
    SlideDurationSlider(UiBinding<double> durationSeconds, QWidget* parent = nullptr);

    QSlider* slider() const { return m_slider; }
    void refresh();

signals:
    void durationChanged(double seconds);

private:
    UiBinding<double> m_duration;
    QSlider* m_slider;
};

// The duration row of the still-image and diagram sheets: the label, the value (at least 44
// wide) and the slider taking the rest.
class SlideDurationRow : public QWidget {
    Q_OBJECT
public:
    SlideDurationRow(UiBinding<double> durationSeconds, QWidget* parent = nullptr);

    QLabel* valueLabel() const { return m_value; }
    QSlider* slider() const { return m_slider->slider(); }
    void refresh();

private:
    UiBinding<double> m_duration;
    QLabel* m_value;
    SlideDurationSlider* m_slider;
};

// A row of a flexible space, Cancel and the primary button (no keyboard shortcuts).
struct SlideSheetButtons {
    QWidget* row = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* primary = nullptr;
};
SlideSheetButtons makeSlideSheetButtons(const QString& primaryTitle, std::function<void()> onCancel,
                                        std::function<void()> onPrimary, QWidget* parent);

// A colour swatch: a rounded square (or a circle) of the colour, outlined in the accent colour
// while it is the chosen one.
class SlideColorSwatch : public QAbstractButton {
    Q_OBJECT
public:
    SlideColorSwatch(const QString& name, const QString& hex, bool round,
                     QWidget* parent = nullptr);

    const QString& hex() const { return m_hex; }
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hex;
    bool m_round;
    bool m_chosen = false;
};

// A capsule button of the title-card sheet's layer strip: a symbol and a one-line label.
class SlideChipButton : public QAbstractButton {
    Q_OBJECT
public:
    SlideChipButton(const QString& symbol, const QString& label, QWidget* parent = nullptr);

    void setSelectedChip(bool selected);
    bool isSelectedChip() const { return m_selected; }
    const QString& label() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;

    QString m_symbol;
    QString m_label;
    bool m_selected = false;
};

// A panel on the control background in a rounded rectangle of radius 10.
class SlideRoundedPanel : public QWidget {
    Q_OBJECT
public:
    explicit SlideRoundedPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
