#pragma once

#include "model/ProductionTitleCardConfig.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class HexColorWellView;
class ProductionTitleCardSheet;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;
class SlideColorSwatch;
class SlideDurationSlider;

// A colour a swatch offers: the key of its name (the swatch's tooltip) and its hex text.
struct TitleCardColorPreset {
    QString name;
    QString hex;
};
const QList<TitleCardColorPreset>& titleCardBackgroundPresets();
const QList<TitleCardColorPreset>& titleCardTextColorPresets();
// The font picker's entries; "System" is the system font, stored as no font name.
const QStringList& titleCardFontNames();

// Percent shown for a unit value: value x 100 rounded to a whole number, halves away from zero.
int titleCardPercent(double unitValue);
// The font-size row's value: 68 without a scale, 35 below 0.35, at most 100.
int titleCardFontSizePercent(const std::optional<double>& textFontScale);
// The transparency row's value (the layer's opacity): 100 without one, 0 when negative.
int titleCardOpacityPercent(const std::optional<double>& opacity);

// The title-card sheet's right-hand column: the card's background and the slide's duration while
// the card is chosen, or the chosen layer's text, font, size, colour, box, position, transparency
// and order. It keeps nothing: each control reads the sheet's card when drawn and writes through
// one card operation at once.
class TitleCardInspector : public QWidget {
    Q_OBJECT
public:
    TitleCardInspector(ProductionTitleCardSheet& sheet, QWidget* parent = nullptr);

    // Follows the sheet's card and choice.
    void refresh();

    // The controls shown now (null when their panel is not).
    struct Controls {
        QWidget* cardPanel = nullptr;
        QWidget* layerPanel = nullptr;
        QWidget* layerName = nullptr;
        QPlainTextEdit* text = nullptr;
        QComboBox* font = nullptr;
        QComboBox* weight = nullptr;
        QSlider* fontSize = nullptr;
        QSlider* opacity = nullptr;
        QSlider* width = nullptr;
        QSlider* height = nullptr;
        QSlider* horizontal = nullptr;
        QSlider* vertical = nullptr;
        QList<SlideColorSwatch*> swatches;
        HexColorWellView* colorWell = nullptr;
        QLabel* fileName = nullptr;
        QPushButton* replaceImage = nullptr;
        QPushButton* sendBackward = nullptr;
        QPushButton* bringForward = nullptr;
        SlideDurationSlider* duration = nullptr;
        QLabel* durationValue = nullptr;
        QList<std::pair<QSlider*, QLabel*>> percentValues;
    };
    const Controls& controls() const { return m_controls; }

private:
    struct Shown {
        bool card = false;
        QUuid layerId;
        ProductionTitleCardLayerKind kind = ProductionTitleCardLayerKind::text;
        bool operator==(const Shown&) const = default;
    };
    std::optional<ProductionTitleCardLayer> boundLayer() const;
    bool isFirstTextLayer(const QUuid& layerId) const;
    void rebuild(const std::optional<Shown>& shown);
    QWidget* buildCardPanel();
    QWidget* buildLayerPanel(const ProductionTitleCardLayer& layer);
    QWidget* buildTextControls(QWidget* panel);
    void buildPictureControls(QWidget* panel, QVBoxLayout* column, bool isImported);
    QWidget* buildOrderBlock(QWidget* panel);
    QWidget* percentRow(const QString& titleKey, int minimum, int maximum, QSlider** slider,
                        std::function<void(int)> write, QWidget* parent);
    QWidget* colorSection(const QString& title, const QList<TitleCardColorPreset>& presets,
                          bool round, std::function<void(const QString&)> write,
                          QWidget* parent);
    void editLayer(const std::function<void(ProductionTitleCardConfig&, const QUuid&)>& edit);
    void setFrameComponent(const std::function<void(ProductionTitleCardElementFrame&)>& set);
    void refreshValues();
    void refreshColorSection(const QString& current);

    ProductionTitleCardSheet& m_sheet;
    QVBoxLayout* m_column;
    std::optional<Shown> m_shown;
    Controls m_controls;
};
