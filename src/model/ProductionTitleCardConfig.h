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

    // The box resized to 0.06-0.96 by 0.04-0.96 and moved to lie wholly on the card.
    ProductionTitleCardElementFrame clampedToCard() const;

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

    // The text (trimmed) or the image file name; none for a crest or a blank text.
    std::optional<QString> ownName() const;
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

    // --- Layout: the fixed fields and the layers describe the same card -------------------

    // True when the card is drawn from effectiveLayers() rather than the stacked fixed fields.
    bool hasCustomLayout() const;
    // Boxes of the fixed layout: the stored box, else computed from position and size factor.
    ProductionTitleCardElementFrame legacyImageFrame() const;
    ProductionTitleCardElementFrame legacyTitleFrame() const;
    ProductionTitleCardElementFrame legacySubtitleFrame() const;
    // The layers the fixed fields stand for, picture at the back; new random ids at every call.
    QList<ProductionTitleCardLayer> legacyLayers() const;
    // The stored layers with their boxes clamped, else legacyLayers(). Ids handed out for a card
    // without stored layers never match later edits; editors use materializedLayers().
    QList<ProductionTitleCardLayer> effectiveLayers() const;
    bool hasVisibleText() const;

    void materializeLayers();
    void normalizeLayerFrames();
    void syncLegacyFieldsFromLayers();
    void syncLegacyPositionsFromFrames();
    void fillLegacyFrames();

    // An imported picture with a file but no bookmark yet. The model touches no file: the caller
    // that imports the picture makes the bookmark and hands it to normalize().
    bool importedImageNeedsBookmark() const;
    // Brings a card from any source into its normal form: factors present and in range, blank
    // colours absent, layers stored and clamped, fixed fields rewritten from them. A bookmark
    // given for an imported picture that lacks one is stored with the file's name.
    void normalize(const std::optional<QByteArray>& importedImageBookmark = std::nullopt);
    static ProductionTitleCardConfig makeDefault(const QString& title,
                                                 const std::optional<QString>& subtitle);

    // --- Editing single layers, found by id (the first layer with it) -----------------------
    // Every edit first stores the layers when the card has none. An unknown id changes nothing
    // more. Edits that can change what the fixed fields say rewrite them afterwards.

    // Stores the layers when the card has none, then hands them out (boxes clamped). Editors
    // take layer ids from here, so that the first edit of a card finds its layer.
    QList<ProductionTitleCardLayer> materializedLayers();

    void setLayerFrame(const QUuid& layerId, const ProductionTitleCardElementFrame& frame);
    void setLayerText(const QUuid& layerId, const QString& text);
    void setLayerTextColorHex(const QUuid& layerId, const QString& colorHex);
    void setLayerTextFontName(const QUuid& layerId, const std::optional<QString>& fontName);
    void setLayerTextFontWeight(const QUuid& layerId,
                                const std::optional<PlayDiagramFontWeight>& fontWeight);
    void setLayerOpacity(const QUuid& layerId, double opacity);         // limited to 0-1
    void setLayerTextFontScale(const QUuid& layerId, double fontScale); // limited to 0.35-1
    // Imported-picture layers only.
    void replaceLayerImage(const QUuid& layerId, const QUrl& url, const QByteArray& bookmarkData,
                           const QString& filename);
    void moveLayerForward(const QUuid& layerId);
    void moveLayerBackward(const QUuid& layerId);

    // New layers go in front of all others.
    void addTextLayer(const QString& text);
    // The caller makes the bookmark of the chosen file and passes its last path component.
    void addImportedImageLayer(const QUrl& url, const QByteArray& bookmarkData,
                               const QString& filename);
    // Puts a crest layer at the back when the card asks for the crest and has none.
    void ensureBrandLogoLayer();

    bool operator==(const ProductionTitleCardConfig&) const = default;
};
