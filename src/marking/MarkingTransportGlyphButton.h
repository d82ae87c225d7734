#pragma once

#include <QAbstractButton>
#include <QColor>

// A transport button drawn as a symbol over a filled circle, optionally with a small label
// under the symbol (the speed buttons). The previous-action and next-action glyphs of every
// marking transport are made by the two builders below.
class MarkingTransportGlyphButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        double symbolSize = 13.0; // points
        double padding = 9.0;     // space around the symbol (and label)
        QColor fill = QColor(255, 255, 255, qRound(255 * 0.14));
        QColor foreground = Qt::white;
    };

    MarkingTransportGlyphButton(const QString& symbol, Look look, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    const QString& label() const { return m_label; }
    // A label under the symbol, in the system font of size 8, semibold.
    void setLabel(const QString& label);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The circle glyphs shared by the transports of the marking panels and the viewer.
    static MarkingTransportGlyphButton* previousActionButton(QWidget* parent);
    static MarkingTransportGlyphButton* nextActionButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_label;
    Look m_look;
};
