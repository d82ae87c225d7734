#include "model/ProductionTitleCardConfig.h"

#include "ModelTestSupport.h"

using Kind = DecodingError::Kind;

namespace {

std::string layerJson(const char* kind, const std::string& extra = {})
{
    return std::string(R"({"id":")") + kIdA + R"(","kind":")" + kind + "\"" + extra +
           R"(,"frame":{"centerX":-0.5,"centerY":0.5,"width":5,"height":0.1}})";
}

ProductionTitleCardLayer layerOfKind(ProductionTitleCardLayerKind kind)
{
    ProductionTitleCardLayer result;
    result.id = uuid(kIdA);
    result.kind = kind;
    return result;
}

} // namespace

TEST(ProductionTitleCardConfig, MinimalCardKeepsTwoKeys)
{
    const auto card =
        ProductionTitleCardConfig::fromJson(json(R"({"title":"Portada","includeLogo":true})"));
    EXPECT_EQ(card.title, "Portada");
    EXPECT_TRUE(card.includeLogo);
    EXPECT_FALSE(card.subtitle || card.layers || card.imageSource || card.titleFrame ||
                 card.usesCustomLayout || card.imageScale);
    EXPECT_EQ(keysOf(card.toJson()), (std::vector<std::string>{"title", "includeLogo"}));
    EXPECT_FALSE(ProductionTitleCardConfig::fromJson(
                     json(R"({"title":"a","includeLogo":true,"imageSource":null})"))
                     .imageSource);
}

TEST(ProductionTitleCardConfig, FailuresNameTheirKey)
{
    struct Row {
        std::string text;
        Kind kind;
        const char* path;
    };
    const Row rows[] = {
        {R"({"title":"a"})", Kind::keyNotFound, "includeLogo"},
        {R"({"title":"a","includeLogo":null})", Kind::valueNotFound, "includeLogo"},
        {R"({"title":"a","includeLogo":true,"imageSource":"logo"})", Kind::dataCorrupted,
         "imageSource"},
        {R"({"title":"a","includeLogo":true,"layers":[)" + layerJson("text") + "," +
             layerJson("sticker") + "]}",
         Kind::dataCorrupted, "layers[1].kind"},
        {R"({"title":"a","includeLogo":true,"layers":[{"id":")" + std::string(kIdA) +
             R"(","kind":"text"}]})",
         Kind::keyNotFound, "layers[0].frame"},
        {R"({"title":"a","includeLogo":true,"layers":[)" +
             layerJson("text", R"(,"textFontWeight":"heavy")") + "]}",
         Kind::dataCorrupted, "layers[0].textFontWeight"},
        {R"({"title":"a","includeLogo":true,"titleFrame":{"centerX":1}})", Kind::keyNotFound,
         "titleFrame.centerY"},
    };
    for (const Row& row : rows) {
        const auto failure = decodeFailure<ProductionTitleCardConfig>(json(row.text));
        EXPECT_EQ(failure.kind, row.kind) << row.text;
        EXPECT_EQ(failure.path, QString::fromLatin1(row.path)) << row.text;
    }
}

TEST(ProductionTitleCardConfig, FullCardRoundTripsUnchangedInKeyOrder)
{
    const std::string text =
        R"({"usesCustomLayout":true,"imageScale":10,)"
        R"("subtitleFrame":{"centerX":0.5,"centerY":0.7,"width":0.78,"height":0.075},)"
        R"("titleFrame":{"centerX":-1,"centerY":0.5,"width":5,"height":0.11},)"
        R"("imageFrame":{"centerX":0.5,"centerY":0.3,"width":0.16,"height":0.16},)"
        R"("subtitlePosition":{"x":0.5,"y":0.7},"titlePosition":{"x":0.5,"y":0.5},)"
        R"("logoPosition":{"x":0.5,"y":0.3},"layers":[)" +
        layerJson("text", R"(,"text":" Hola ","textFontWeight":"bold",)"
                          R"("textFontDesign":"default","opacity":0.5)") +
        "," + layerJson("importedImage", R"(,"imageURL":"file:///tmp/a.png","imageFilename":"")") +
        R"(],"importedImageFilename":"a.png","importedImageBookmarkData":"AAE=",)"
        R"("importedImageURL":"file:///tmp/a.png","imageSource":"imported",)"
        R"("subtitleFontScale":0.1,"titleFontScale":3,"subtitleColorHex":"#111111",)"
        R"("titleColorHex":"#FFFFFF","backgroundColorHex":"  ","includeLogo":false,)"
        R"("subtitle":"sub","title":"Portada","unknown":1})";
    const auto card = ProductionTitleCardConfig::fromJson(json(text));
    EXPECT_EQ(card.imageScale, 10.0);
    EXPECT_EQ(card.titleFrame->width, 5.0);
    EXPECT_EQ(card.backgroundColorHex, "  ");
    ASSERT_EQ(card.layers->size(), 2);
    EXPECT_EQ((*card.layers)[0].textFontWeight, PlayDiagramFontWeight::bold);
    EXPECT_EQ((*card.layers)[0].textFontDesign, PlayDiagramFontDesign::defaultDesign);
    EXPECT_EQ((*card.layers)[0].frame.centerX, -0.5);
    EXPECT_EQ(keysOf(card.toJson()), (std::vector<std::string>{"title",
                                                               "subtitle",
                                                               "includeLogo",
                                                               "backgroundColorHex",
                                                               "titleColorHex",
                                                               "subtitleColorHex",
                                                               "titleFontScale",
                                                               "subtitleFontScale",
                                                               "imageSource",
                                                               "importedImageURL",
                                                               "importedImageBookmarkData",
                                                               "importedImageFilename",
                                                               "layers",
                                                               "logoPosition",
                                                               "titlePosition",
                                                               "subtitlePosition",
                                                               "imageFrame",
                                                               "titleFrame",
                                                               "subtitleFrame",
                                                               "imageScale",
                                                               "usesCustomLayout"}));
    EXPECT_EQ(keysOf(card.toJson()["layers"][0]),
              (std::vector<std::string>{"id", "kind", "text", "textFontWeight", "textFontDesign",
                                        "opacity", "frame"}));
    EXPECT_EQ(throughText(card), card);
}

TEST(ProductionTitleCardConfig, EqualityComparesLayersInOrder)
{
    ProductionTitleCardConfig a;
    a.title = QStringLiteral("T");
    auto first = layerOfKind(ProductionTitleCardLayerKind::text);
    auto second = layerOfKind(ProductionTitleCardLayerKind::brandLogo);
    second.id = uuid(kIdB);
    a.layers = QList<ProductionTitleCardLayer>{first, second};
    ProductionTitleCardConfig b = a;
    EXPECT_EQ(a, b);
    b.layers->swapItemsAt(0, 1);
    EXPECT_NE(a, b);
    ProductionTitleCardConfig c = a;
    (*c.layers)[1].opacity = 1.0;
    EXPECT_NE(a, c);
    ProductionTitleCardConfig d = a;
    d.layers.reset();
    EXPECT_NE(a, d);
}

TEST(ProductionTitleCardConfig, LabelsAndResolvedColours)
{
    using K = ProductionTitleCardLayerKind;
    struct Row {
        K kind;
        std::optional<QString> text;
        std::optional<QString> filename;
        std::optional<QString> expected;
    };
    const Row rows[] = {
        {K::text, QStringLiteral("  Hola \n"), std::nullopt, QStringLiteral("Hola")},
        {K::text, QStringLiteral(" \n\t"), std::nullopt, std::nullopt},
        {K::text, std::nullopt, std::nullopt, std::nullopt},
        {K::brandLogo, QStringLiteral("x"), std::nullopt, std::nullopt},
        {K::importedImage, std::nullopt, QStringLiteral(" a.png"), QStringLiteral(" a.png")},
        {K::importedImage, std::nullopt, QString(""), QString("")},
        {K::importedImage, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        auto l = layerOfKind(row.kind);
        l.text = row.text;
        l.imageFilename = row.filename;
        EXPECT_EQ(l.ownName(), row.expected);
    }
    EXPECT_EQ(titleKey(K::text), "diagram.texto");
    EXPECT_EQ(titleKey(K::brandLogo), "production.logo");
    EXPECT_EQ(titleKey(K::importedImage), "production.imagen");
    EXPECT_EQ(allProductionTitleCardLayerKinds(),
              (QList<K>{K::text, K::brandLogo, K::importedImage}));
    EXPECT_EQ(productionTitleCardImageSourceFromText("brandLogo"),
              ProductionTitleCardImageSource::brandLogo);
    EXPECT_FALSE(productionTitleCardImageSourceFromText("BrandLogo"));

    auto colored = layerOfKind(K::text);
    EXPECT_EQ(colored.resolvedTextColorHex(), "#FFFFFF");
    colored.textColorHex = QStringLiteral("   ");
    EXPECT_EQ(colored.resolvedTextColorHex(), "#FFFFFF");
    colored.textColorHex = QStringLiteral(" #123456\n");
    EXPECT_EQ(colored.resolvedTextColorHex(), "#123456");

    ProductionTitleCardConfig card;
    EXPECT_EQ(card.resolvedBackgroundColorHex(), "#000000");
    card.backgroundColorHex = QStringLiteral("  #FF0000 ");
    EXPECT_EQ(card.resolvedBackgroundColorHex(), "#FF0000");
}
