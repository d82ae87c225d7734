#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class HexColorWellView;

// A round preset swatch; ringed in the primary colour when it is the chosen one.
class FreezeFrameColorSwatch : public QAbstractButton {
    Q_OBJECT
public:
    FreezeFrameColorSwatch(const QString& hex, int diameter, QWidget* parent = nullptr);

    const QString& hex() const { return m_hex; }
    bool isRinged() const { return m_ringed; }
    void setRinged(bool ringed);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hex;
    int m_diameter;
    bool m_ringed = false;
};

// The five preset swatches of the editor's palette and a colour well, 6 points apart. A swatch is
// ringed when the shown text equals its hex character for character. Taps and the well's picks
// go to `onPick`.
class FreezeFrameColorRow : public QWidget {
    Q_OBJECT
public:
    FreezeFrameColorRow(int swatchDiameter, std::function<void(const QString&)> onPick,
                        QWidget* parent = nullptr);

    // The field's text (none rings no swatch) and the colour the well shows.
    void setColor(const std::optional<QString>& hex, const QString& wellHex);

    const QList<FreezeFrameColorSwatch*>& swatches() const { return m_swatches; }
    HexColorWellView* well() const { return m_well; }

private:
    QList<FreezeFrameColorSwatch*> m_swatches;
    HexColorWellView* m_well = nullptr;
    std::function<void(const QString&)> m_onPick;
};
