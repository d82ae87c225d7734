#include "model/ProductionTitleCardConfig.h"

#include "ModelTestSupport.h"

namespace {

using CardFrame = ProductionTitleCardElementFrame;
using CardLayerKind = ProductionTitleCardLayerKind;
using CardImageSource = ProductionTitleCardImageSource;

// A card in the editor's hands: title and subtitle over the crest, layers stored.
ProductionTitleCardConfig editedCard()
{
    return ProductionTitleCardConfig::makeDefault(QStringLiteral("Titulo"), QStringLiteral("Sub"));
}

QUuid layerId(const ProductionTitleCardConfig& card, qsizetype index)
{
    return (*card.layers)[index].id;
}

} // namespace

TEST(TitleCardEditing, UnknownIdOnlyStoresTheLayers)
{
    ProductionTitleCardConfig card;
    card.title = QStringLiteral("T");
    card.includeLogo = true;
    const QUuid handedOut = card.effectiveLayers()[1].id;
    card.setLayerText(handedOut, QStringLiteral("lost"));
    EXPECT_EQ(card.layers->size(), 2);
    EXPECT_EQ(card.usesCustomLayout, true);
    EXPECT_EQ(card.title, "T");

    auto stored = editedCard();
    const auto before = stored;
    stored.setLayerOpacity(QUuid::createUuid(), 0.5);
    stored.moveLayerForward(QUuid::createUuid());
    EXPECT_EQ(stored, before);
}

TEST(TitleCardEditing, FirstEditOfAnUnstoredCardIsKeptThroughMaterializedLayers)
{
    ProductionTitleCardConfig card;
    card.title = QStringLiteral("T");
    card.includeLogo = true;
    const QUuid titleId = card.materializedLayers()[1].id;
    card.setLayerText(titleId, QStringLiteral("Nuevo"));
    EXPECT_EQ(card.title, "Nuevo");
    EXPECT_EQ(card.materializedLayers()[1].id, titleId);
}

TEST(TitleCardEditing, FrameIsClampedAndRewritesTheFixedFields)
{
    auto card = editedCard();
    card.setLayerFrame(layerId(card, 1), CardFrame{1.2, -0.5, 0.01, 3});
    const CardFrame stored = (*card.layers)[1].frame;
    EXPECT_NEAR(stored.centerX, 0.97, 1e-9);
    EXPECT_NEAR(stored.centerY, 0.48, 1e-9);
    EXPECT_NEAR(stored.width, 0.06, 1e-9);
    EXPECT_NEAR(stored.height, 0.96, 1e-9);
    EXPECT_EQ(card.titleFrame, stored);
    EXPECT_NEAR(card.titlePosition->x, 0.97, 1e-9);
    EXPECT_EQ(card.titleFontScale, 2.0);
}

TEST(TitleCardEditing, ValuesAreLimited)
{
    struct Row {
        double opacity, expectedOpacity, scale, expectedScale;
    };
    const Row rows[] = {{1.5, 1, 2, 1}, {-2, 0, 0.1, 0.35}, {0.4, 0.4, 0.5, 0.5}};
    for (const Row& row : rows) {
        auto card = editedCard();
        card.setLayerOpacity(layerId(card, 1), row.opacity);
        card.setLayerTextFontScale(layerId(card, 1), row.scale);
        EXPECT_EQ((*card.layers)[1].opacity, row.expectedOpacity);
        EXPECT_EQ((*card.layers)[1].textFontScale, row.expectedScale);
    }
    auto card = editedCard();
    card.setLayerTextFontName(layerId(card, 1), QStringLiteral("Inter"));
    card.setLayerTextFontWeight(layerId(card, 1), PlayDiagramFontWeight::bold);
    EXPECT_EQ((*card.layers)[1].textFontName, "Inter");
    EXPECT_EQ((*card.layers)[1].textFontWeight, PlayDiagramFontWeight::bold);
    card.setLayerTextFontName(layerId(card, 1), std::nullopt);
    EXPECT_FALSE((*card.layers)[1].textFontName);
}

TEST(TitleCardEditing, TextEditsReachTitleAndSubtitleOnly)
{
    auto card = editedCard();
    card.addTextLayer(QStringLiteral("Tercero"));
    card.setLayerText(layerId(card, 1), QStringLiteral("  Nuevo  "));
    EXPECT_EQ(card.title, "Nuevo");
    card.setLayerText(layerId(card, 2), QStringLiteral("  Otro  "));
    EXPECT_EQ(card.subtitle, "  Otro  ");
    card.setLayerText(layerId(card, 3), QStringLiteral("Nada"));
    EXPECT_EQ(card.title, "Nuevo");
    EXPECT_EQ(card.subtitle, "  Otro  ");
    card.setLayerTextColorHex(layerId(card, 2), QStringLiteral("#00FF00"));
    EXPECT_EQ(card.subtitleColorHex, "#00FF00");
}

TEST(TitleCardEditing, MovingLayersRestacksAndSwapsTexts)
{
    auto card = editedCard();
    const auto before = card;
    card.moveLayerForward(layerId(card, 2));
    card.moveLayerBackward(layerId(card, 0));
    EXPECT_EQ(card, before);

    card.setLayerText(layerId(card, 2), QStringLiteral(" Sub "));
    card.moveLayerBackward(layerId(card, 2));
    EXPECT_EQ(card.title, "Sub");
    EXPECT_EQ(card.subtitle, "Titulo");
    card.moveLayerForward(layerId(card, 0));
    EXPECT_EQ((*card.layers)[1].kind, CardLayerKind::brandLogo);
}

TEST(TitleCardEditing, PicturesAndCrest)
{
    auto card = editedCard();
    const auto before = card;
    card.replaceLayerImage(layerId(card, 1), QUrl(QStringLiteral("file:///tmp/a.png")),
                           QByteArray("b"), QStringLiteral("a.png"));
    EXPECT_EQ(card, before); // a text layer is not changed

    ProductionTitleCardConfig plain;
    plain.title = QStringLiteral("T");
    plain.imageSource = CardImageSource::none;
    plain.addImportedImageLayer(QUrl(QStringLiteral("file:///tmp/a.png")), QByteArray("b"),
                                QStringLiteral("a.png"));
    EXPECT_EQ(plain.imageSource, CardImageSource::imported);
    EXPECT_EQ(plain.importedImageFilename, "a.png");
    EXPECT_EQ(plain.imageFrame, (CardFrame{0.5, 0.3, 0.16, 0.16}));
    plain.replaceLayerImage(plain.layers->last().id, QUrl(QStringLiteral("file:///tmp/b.png")),
                            QByteArray("c"), QStringLiteral("b.png"));
    EXPECT_EQ(plain.importedImageBookmarkData, QByteArray("c"));
    plain.ensureBrandLogoLayer(); // includeLogo false, imageSource imported
    EXPECT_FALSE(plain.includeLogo);

    ProductionTitleCardConfig textsOnly;
    textsOnly.title = QStringLiteral("T");
    textsOnly.imageSource = CardImageSource::none;
    textsOnly.materializeLayers();
    textsOnly.includeLogo = true;
    textsOnly.ensureBrandLogoLayer();
    EXPECT_EQ(textsOnly.layers->first().kind, CardLayerKind::brandLogo);
    EXPECT_EQ(textsOnly.imageSource, CardImageSource::brandLogo);
    const auto withCrest = textsOnly;
    textsOnly.ensureBrandLogoLayer();
    EXPECT_EQ(textsOnly, withCrest);
}

TEST(TitleCardEditing, NewTextLayerTakesTheTitleColour)
{
    ProductionTitleCardConfig card;
    card.title = QStringLiteral("T");
    card.addTextLayer(QStringLiteral("Nuevo"));
    const auto& added = card.layers->last();
    EXPECT_FALSE(added.textColorHex);
    EXPECT_EQ(added.resolvedTextColorHex(), "#FFFFFF");
    EXPECT_EQ(added.frame, (CardFrame{0.5, 0.5, 0.62, 0.075}));
    EXPECT_EQ(card.subtitle, "Nuevo");

    auto colored = editedCard();
    colored.addTextLayer(QStringLiteral("x"));
    EXPECT_EQ(colored.layers->last().textColorHex, "#FFFFFF");
}
