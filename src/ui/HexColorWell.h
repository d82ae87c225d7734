#pragma once

#include <QColor>
#include <QPointer>
#include <QToolButton>

#include <QColorDialog>

// A colour well bound to a hex text. The caller owns the text: it sets it with setColorHex
// (which only redraws the well) and hears colorHexChanged when the user picks a colour, with the
// colour written as "#AARRGGBB". A press opens a colour dialog with opacity. Its tooltip and
// accessible name are the colour's name (localizedColorName) unless the caller sets its own.
class HexColorWellView : public QToolButton {
    Q_OBJECT
public:
    explicit HexColorWellView(const QString& colorHex, QWidget* parent = nullptr);

    const QString& colorHex() const { return m_colorHex; }
    // The well's colour follows the text (black when it does not read); nothing is emitted.
    void setColorHex(const QString& colorHex);
    QColor shownColor() const { return m_color; }

    // The dialog while it is open.
    QColorDialog* colorDialog() const { return m_dialog; }
    void openColorDialog();
    // What the dialog's choice does: the text becomes the colour's "#AARRGGBB" form.
    void colorPicked(const QColor& color);

signals:
    void colorHexChanged(const QString& colorHex);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_colorHex;
    QColor m_color;
    QString m_shownName;
    QPointer<QColorDialog> m_dialog;
};
