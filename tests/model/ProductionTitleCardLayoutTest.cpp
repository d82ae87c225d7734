#include "model/ProductionTitleCardConfig.h"

#include "ModelTestSupport.h"

namespace {

using Frame = ProductionTitleCardElementFrame;
using LayerKind = ProductionTitleCardLayerKind;
using Source = ProductionTitleCardImageSource;

void expectFrame(const Frame& frame, double cx, double cy, double w, double h)
{
    EXPECT_NEAR(frame.centerX, cx, 1e-9);
    EXPECT_NEAR(frame.centerY, cy, 1e-9);
    EXPECT_NEAR(frame.width, w, 1e-9);
    EXPECT_NEAR(frame.height, h, 1e-9);
}

QList<LayerKind> kindsOf(const QList<ProductionTitleCardLayer>& layers)
{
    QList<LayerKind> kinds;
    for (const auto& layer : layers)
        kinds.append(layer.kind);
    return kinds;
}

ProductionTitleCardConfig card(const QString& title = QStringLiteral("Portada"))
{
    ProductionTitleCardConfig result;
    result.title = title;
    result.includeLogo = true;
    return result;
}

ProductionTitleCardLayer layer(LayerKind kind, const std::optional<QString>& text = std::nullopt)
{
    ProductionTitleCardLayer result;
    result.id = QUuid::createUuid();
    result.kind = kind;
    result.text = text;
    result.frame = Frame{0.5, 0.5, 0.5, 0.1};
    return result;
}

} // namespace

TEST(TitleCardLayout, FixedFieldsStandForCrestAndTitle)
{
    const auto plain = card();
    EXPECT_FALSE(plain.hasCustomLayout());
    const auto layers = plain.effectiveLayers();
    ASSERT_EQ(kindsOf(layers), (QList<LayerKind>{LayerKind::brandLogo, LayerKind::text}));
    expectFrame(layers[0].frame, 0.5, 0.3, 0.16, 0.16);
    expectFrame(layers[1].frame, 0.5, 0.52, 0.82, 0.11);
    EXPECT_EQ(layers[1].text, "Portada");
    EXPECT_FALSE(layers[1].opacity || layers[1].textFontWeight || layers[1].textFontScale);
    EXPECT_TRUE(plain.hasVisibleText());

    auto positioned = plain;
    positioned.titlePosition = ProductionTitleCardLayoutPoint{0.5, 0.5};
    EXPECT_TRUE(positioned.hasCustomLayout());
    auto flagged = plain;
    flagged.usesCustomLayout = false;
    EXPECT_FALSE(flagged.hasCustomLayout());
}

TEST(TitleCardLayout, PictureLayerFollowsImageSource)
{
    struct Row {
        bool includeLogo;
        std::optional<Source> source;
        bool hasFile;
        std::optional<QString> subtitle;
        QList<LayerKind> kinds;
    };
    const Row rows[] = {
        {true, std::nullopt, false, std::nullopt, {LayerKind::brandLogo, LayerKind::text}},
        {false, std::nullopt, false, std::nullopt, {LayerKind::text}},
        {false, Source::brandLogo, false, std::nullopt, {LayerKind::brandLogo, LayerKind::text}},
        {true, Source::none, false, std::nullopt, {LayerKind::text}},
        {true, Source::imported, false, std::nullopt, {LayerKind::text}},
        {true, Source::imported, true, std::nullopt, {LayerKind::importedImage, LayerKind::text}},
        {false, Source::none, false, QStringLiteral(" \n"), {LayerKind::text}},
        {false, Source::none, false, QStringLiteral(" sub "), {LayerKind::text, LayerKind::text}},
    };
    for (const Row& row : rows) {
        auto c = card();
        c.includeLogo = row.includeLogo;
        c.imageSource = row.source;
        c.subtitle = row.subtitle;
        if (row.hasFile)
            c.importedImageBookmarkData = QByteArray("bookmark");
        EXPECT_EQ(kindsOf(c.legacyLayers()), row.kinds);
    }
    auto withSubtitle = card();
    withSubtitle.subtitle = QStringLiteral(" sub ");
    withSubtitle.titleColorHex = QStringLiteral("#111111");
    const auto subtitleLayer = withSubtitle.legacyLayers().last();
    EXPECT_EQ(subtitleLayer.text, " sub ");
    EXPECT_EQ(subtitleLayer.textColorHex, "#111111"); // the title's colour stands in
    expectFrame(subtitleLayer.frame, 0.5, 0.68, 0.78, 0.075);
}

TEST(TitleCardLayout, LegacyFramesFromFactorsAndPositions)
{
    auto big = card();
    big.titleFontScale = 5;
    EXPECT_NEAR(big.legacyTitleFrame().height, 0.22, 1e-9);
    auto small = card();
    small.titleFontScale = 0.1;
    EXPECT_NEAR(small.legacyTitleFrame().height, 0.04, 1e-9);
    auto corner = card();
    corner.titlePosition = ProductionTitleCardLayoutPoint{0, 0};
    expectFrame(corner.legacyTitleFrame(), 0.41, 0.055, 0.82, 0.11);
    auto smallLogo = card();
    smallLogo.imageScale = 0.35;
    expectFrame(smallLogo.legacyImageFrame(), 0.5, 0.3, 0.06, 0.056);
    auto storedBox = card();
    storedBox.subtitleFrame = Frame{0.99, 0.5, 0.5, 0.2};
    expectFrame(storedBox.legacySubtitleFrame(), 0.75, 0.5, 0.5, 0.2);
}

TEST(TitleCardLayout, ClampKeepsBoxesOnTheCard)
{
    expectFrame(Frame{0.99, 0.5, 0.5, 0.2}.clampedToCard(), 0.75, 0.5, 0.5, 0.2);
    EXPECT_NEAR((Frame{0.5, 0.5, 0.01, 0.2}.clampedToCard().width), 0.06, 1e-12);
    const Frame tall = Frame{0.5, 0.1, 0.5, 2}.clampedToCard();
    EXPECT_NEAR(tall.height, 0.96, 1e-12);
    EXPECT_GE(tall.centerY, 0.48 - 1e-12);
    EXPECT_LE(tall.centerY, 0.52 + 1e-12);

    auto stored = card();
    stored.layers = QList<ProductionTitleCardLayer>{layer(LayerKind::text, QStringLiteral("a"))};
    (*stored.layers)[0].frame = Frame{0.99, 0.5, 0.5, 0.2};
    expectFrame(stored.effectiveLayers()[0].frame, 0.75, 0.5, 0.5, 0.2);
    EXPECT_EQ((*stored.layers)[0].frame.centerX, 0.99); // the stored layer is not changed
}

TEST(TitleCardLayout, MaterializedLayersKeepTheirIds)
{
    auto c = card();
    EXPECT_NE(c.effectiveLayers()[0].id, c.effectiveLayers()[0].id);
    c.materializeLayers();
    EXPECT_EQ(c.usesCustomLayout, true);
    EXPECT_EQ(c.layers->size(), 2);
    EXPECT_EQ(c.effectiveLayers()[0].id, c.effectiveLayers()[0].id);
    const auto before = *c.layers;
    c.materializeLayers();
    EXPECT_EQ(*c.layers, before);
}

TEST(TitleCardLayout, SyncRewritesTextsFromTextLayers)
{
    auto c = card();
    c.subtitleColorHex = QStringLiteral("#222222");
    auto first = layer(LayerKind::text, QStringLiteral("  Titulo  "));
    first.textColorHex = QStringLiteral("#111111");
    first.frame = Frame{0.4, 0.2, 0.5, 0.22};
    c.layers = QList<ProductionTitleCardLayer>{first};
    c.subtitle = QStringLiteral("old");
    c.syncLegacyFieldsFromLayers();
    EXPECT_EQ(c.title, "Titulo");
    EXPECT_EQ((*c.layers)[0].text, "  Titulo  ");
    EXPECT_EQ(c.titleColorHex, "#111111");
    EXPECT_FALSE(c.subtitle);
    EXPECT_EQ(c.subtitleColorHex, "#222222");
    EXPECT_EQ(c.titlePosition, (ProductionTitleCardLayoutPoint{0.4, 0.2}));
    EXPECT_NEAR(*c.titleFontScale, 2.0, 1e-9);
    EXPECT_EQ(c.imageSource, Source::none);
    EXPECT_FALSE(c.includeLogo || c.imageFrame);

    c.layers->append(layer(LayerKind::text, QStringLiteral(" Sub ")));
    c.layers->append(layer(LayerKind::text, QStringLiteral("Third")));
    c.syncLegacyFieldsFromLayers();
    EXPECT_EQ(c.subtitle, " Sub ");
    EXPECT_FALSE(c.subtitleColorHex);

    auto untitled = c;
    (*untitled.layers)[0].text.reset();
    untitled.syncLegacyFieldsFromLayers();
    EXPECT_EQ(untitled.title, "Titulo"); // a text layer without text leaves the title
}

TEST(TitleCardLayout, SyncRewritesPicturesFromCrestAndImageLayers)
{
    auto picture = layer(LayerKind::importedImage);
    picture.imageURL = QUrl(QStringLiteral("file:///tmp/a.png"));
    picture.imageFilename = QStringLiteral("a.png");
    picture.frame = Frame{0.2, 0.2, 0.32, 0.32};
    auto crest = layer(LayerKind::brandLogo);
    crest.frame = Frame{0.8, 0.2, 0.08, 0.08};

    auto both = card();
    both.imageSource = Source::imported;
    both.layers = QList<ProductionTitleCardLayer>{picture, crest, layer(LayerKind::text, "T")};
    both.syncLegacyFieldsFromLayers();
    EXPECT_TRUE(both.includeLogo);
    EXPECT_EQ(both.imageFrame, crest.frame);
    EXPECT_EQ(both.importedImageFilename, "a.png");
    EXPECT_EQ(both.imageSource, Source::imported); // kept while both kinds are there
    EXPECT_NEAR(*both.imageScale, 0.5, 1e-9);

    auto onlyPicture = both;
    onlyPicture.layers->removeAt(1);
    onlyPicture.syncLegacyFieldsFromLayers();
    EXPECT_FALSE(onlyPicture.includeLogo);
    EXPECT_EQ(onlyPicture.imageSource, Source::imported);
    EXPECT_EQ(onlyPicture.imageFrame, picture.frame);

    auto onlyCrest = both;
    onlyCrest.layers->removeAt(0);
    onlyCrest.syncLegacyFieldsFromLayers();
    EXPECT_EQ(onlyCrest.imageSource, Source::brandLogo);
    EXPECT_FALSE(onlyCrest.importedImageURL || onlyCrest.importedImageFilename);
}

TEST(TitleCardLayout, NormalizeBringsAnyCardToLayeredForm)
{
    auto c = card(QStringLiteral(" Final "));
    c.backgroundColorHex = QStringLiteral("   ");
    c.titleColorHex = QStringLiteral(" #FFFFFF ");
    c.titleFontScale = 9;
    c.imageSource = Source::none;
    c.importedImageFilename = QStringLiteral("stale.png");
    c.normalize();
    EXPECT_FALSE(c.backgroundColorHex);
    EXPECT_EQ(c.resolvedBackgroundColorHex(), "#000000");
    EXPECT_EQ(c.titleColorHex, "#FFFFFF");
    EXPECT_FALSE(c.includeLogo);
    EXPECT_FALSE(c.importedImageFilename);
    EXPECT_EQ(c.title, "Final");
    ASSERT_TRUE(c.layers && c.layers->size() == 1);
    EXPECT_EQ(c.titleFontScale, 2.0);
    EXPECT_EQ(c.subtitleFontScale, 1.0);
    EXPECT_EQ(c.imageScale, 1.0);
    EXPECT_TRUE(c.titleFrame && c.titlePosition);
    EXPECT_EQ(c.usesCustomLayout, true);

    auto again = c;
    again.normalize();
    EXPECT_EQ(again, c);
}

TEST(TitleCardLayout, NormalizeStoresABookmarkOnlyWhenGiven)
{
    auto c = card();
    c.imageSource = Source::imported;
    c.importedImageURL = QUrl::fromLocalFile(QStringLiteral("/tmp/Escudo local.png"));
    EXPECT_TRUE(c.importedImageNeedsBookmark());
    auto withoutBookmark = c;
    withoutBookmark.normalize();
    EXPECT_FALSE(withoutBookmark.importedImageBookmarkData);
    EXPECT_FALSE(withoutBookmark.includeLogo);
    EXPECT_EQ(kindsOf(*withoutBookmark.layers),
              (QList<LayerKind>{LayerKind::importedImage, LayerKind::text}));

    c.normalize(QByteArray("bookmark"));
    EXPECT_EQ(c.importedImageBookmarkData, QByteArray("bookmark"));
    EXPECT_EQ(c.importedImageFilename, "Escudo local.png");
    EXPECT_EQ((*c.layers)[0].imageBookmarkData, QByteArray("bookmark"));
    EXPECT_FALSE(c.importedImageNeedsBookmark());
}

TEST(TitleCardLayout, MakeDefaultCard)
{
    const auto plain =
        ProductionTitleCardConfig::makeDefault(QStringLiteral(" Portada "), QStringLiteral("  "));
    EXPECT_EQ(plain.layers->size(), 2);
    EXPECT_FALSE(plain.subtitle);
    EXPECT_EQ(plain.title, "Portada");
    EXPECT_EQ(plain.imageSource, Source::brandLogo);
    EXPECT_TRUE(plain.includeLogo);
    EXPECT_EQ(plain.backgroundColorHex, "#000000");
    EXPECT_EQ(plain.titleColorHex, "#FFFFFF");
    EXPECT_EQ(plain.logoPosition, (ProductionTitleCardLayoutPoint{0.5, 0.3}));
    EXPECT_EQ(plain.titlePosition, (ProductionTitleCardLayoutPoint{0.5, 0.52}));
    EXPECT_NEAR(*plain.titleFontScale, 1.0, 1e-9);
    EXPECT_NEAR(*plain.imageScale, 1.0, 1e-9);

    const auto withSubtitle =
        ProductionTitleCardConfig::makeDefault(QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_EQ(withSubtitle.layers->size(), 3);
    EXPECT_EQ(withSubtitle.subtitle, "B");
    EXPECT_EQ(withSubtitle.subtitlePosition, (ProductionTitleCardLayoutPoint{0.5, 0.68}));
    EXPECT_NEAR(*withSubtitle.subtitleFontScale, 1.0, 1e-9);
}
