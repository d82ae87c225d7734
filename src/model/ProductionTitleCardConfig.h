#pragma once

#include "model/Json.h"
#include "model/PlayDiagramTypography.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// A title card: a coloured slide with a title, an optional subtitle and a crest or picture.
// Positions and sizes are fractions of the card, y growing downwards. Reading stores every value
// as found; clamping and filling in happen only in the layout operations.

struct ProductionTitleCardLayoutPoint {
    double x = 0.0;
    double y = 0.0;

    static ProductionTitleCardLayoutPoint fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const ProductionTitleCardLayoutPoint&) const = default;
};

// A box placed by its centre.
struct ProductionTitleCardElementFrame {
    double centerX = 0.0;
    double centerY = 0.0;
    double width = 0.0;
    double height = 0.0;

    static ProductionTitleCardElementFrame fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const ProductionTitleCardElementFrame&) const = default;
};

enum class ProductionTitleCardImageSource { none, brandLogo, imported };
enum class ProductionTitleCardLayerKind { text, brandLogo, importedImage };

QList<ProductionTitleCardImageSource> allProductionTitleCardImageSources();
QList<ProductionTitleCardLayerKind> allProductionTitleCardLayerKinds();
QString storedText(ProductionTitleCardImageSource value);
QString storedText(ProductionTitleCardLayerKind value);
std::optional<ProductionTitleCardImageSource>
productionTitleCardImageSourceFromText(const QString& text);
std::optional<ProductionTitleCardLayerKind>
productionTitleCardLayerKindFromText(const QString& text);
// Localisation key of a kind's label; callers look it up.
QString titleKey(ProductionTitleCardLayerKind value);

// One free layer. Text layers use the text fields, imported pictures the image fields, the
// crest neither; every layer has an opacity and a frame.
struct ProductionTitleCardLayer {
    QUuid id;
    ProductionTitleCardLayerKind kind = ProductionTitleCardLayerKind::text;
    std::optional<QString> text;
    std::optional<QString> textColorHex;
    std::optional<QString> textFontName; // absent: the default font
    std::optional<PlayDiagramFontWeight> textFontWeight;
    std::optional<PlayDiagramFontDesign> textFontDesign;
    std::optional<QUrl> imageURL;
    std::optional<QByteArray> imageBookmarkData;
    std::optional<QString> imageFilename;
    std::optional<double> opacity; // absent: opaque
    std::optional<double> textFontScale;
    ProductionTitleCardElementFrame frame;

    static ProductionTitleCardLayer fromJson(const Json& json);
    Json toJson() const;

    // Label in the editor's layer list (fixed texts, not localised).
    QString displayName() const;
    // Trimmed text colour, "#FFFFFF" when absent or blank.
    QString resolvedTextColorHex() const;

    bool operator==(const ProductionTitleCardLayer&) const = default;
};

struct ProductionTitleCardConfig {
    QString title;
    std::optional<QString> subtitle;
    bool includeLogo = false; // decides the picture while imageSource is absent
    std::optional<QString> backgroundColorHex;
    std::optional<QString> titleColorHex;
    std::optional<QString> subtitleColorHex; // absent: the title's colour
    std::optional<double> titleFontScale;    // 1 = standard height 0.11
    std::optional<double> subtitleFontScale; // 1 = standard height 0.075
    std::optional<ProductionTitleCardImageSource> imageSource;
    std::optional<QUrl> importedImageURL;
    std::optional<QByteArray> importedImageBookmarkData;
    std::optional<QString> importedImageFilename;
    std::optional<QList<ProductionTitleCardLayer>> layers; // stacking order, back first
    std::optional<ProductionTitleCardLayoutPoint> logoPosition;
    std::optional<ProductionTitleCardLayoutPoint> titlePosition;
    std::optional<ProductionTitleCardLayoutPoint> subtitlePosition;
    std::optional<ProductionTitleCardElementFrame> imageFrame;    // wins over logoPosition
    std::optional<ProductionTitleCardElementFrame> titleFrame;    // wins over titlePosition
    std::optional<ProductionTitleCardElementFrame> subtitleFrame; // wins over subtitlePosition
    std::optional<double> imageScale;                             // 1 = side 0.16
    std::optional<bool> usesCustomLayout;

    static ProductionTitleCardConfig fromJson(const Json& json);
    Json toJson() const;

    // Trimmed background colour, "#000000" when absent or blank.
    QString resolvedBackgroundColorHex() const;

    bool operator==(const ProductionTitleCardConfig&) const = default;
};
