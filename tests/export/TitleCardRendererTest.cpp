// The title card as every place draws it: the layout numbers of both layouts at preview,
// projection and export scale, the pixels of an exported card, and the pictures it needs.

#include "export/SlideImageLoading.h"
#include "export/TitleCardRenderer.h"
#include "model/ProductionItemSlides.h"
#include "support/TestEnvironment.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Layout = ProductionStaticSlideLayout;
using LayerKind = ProductionTitleCardLayerKind;

ProductionTitleCardLayer textLayer(const QString& text, ProductionTitleCardElementFrame frame = {})
{
    ProductionTitleCardLayer layer;
    layer.id = QUuid::createUuid();
    layer.kind = LayerKind::text;
    layer.text = text;
    layer.frame = frame;
    return layer;
}

ProductionTitleCardLayer imageLayer(const QString& path, ProductionTitleCardElementFrame frame = {})
{
    ProductionTitleCardLayer layer;
    layer.id = QUuid::createUuid();
    layer.kind = LayerKind::importedImage;
    layer.imageURL = QUrl::fromLocalFile(path);
    layer.imageFilename = QFileInfo(path).fileName();
    layer.frame = frame;
    return layer;
}

// A card drawn by the stacked layout: only legacy fields.
ProductionTitleCardConfig stackedCard(const QString& title)
{
    ProductionTitleCardConfig card;
    card.title = title;
    return card;
}

ProductionTitleCardConfig customCard(const QList<ProductionTitleCardLayer>& layers)
{
    ProductionTitleCardConfig card;
    card.title = QStringLiteral("Portada");
    card.layers = layers;
    return card;
}

QString writeImage(const QString& folder, const QString& name, QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = QDir(folder).filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

// A copy: callers often pass the renderer's placements as a temporary.
std::optional<TitleCardRenderer::Placement>
placementOf(const QList<TitleCardRenderer::Placement>& list, LayerKind kind)
{
    for (const auto& placement : list) {
        if (placement.layer.kind == kind)
            return placement;
    }
    return std::nullopt;
}

bool isNearColor(const QColor& a, const QColor& b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

int countPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(image.pixelColor(x, y)))
                ++count;
        }
    }
    return count;
}

struct StackedCase {
    const char* name;
    Layout layout;
    double exportScale;
    double textSize;
    double spacing;
    double crestSide;
    double imageSide;
};

void PrintTo(const StackedCase& row, std::ostream* out)
{
    *out << row.name;
}

class StackedLayoutSizes : public ::testing::TestWithParam<StackedCase> {};

// The first text layer of a card without stored layers, no weight and no font scale: bold, at
// the layout's base size times 0.68; the spacing, crest and picture follow the scale too.
TEST_P(StackedLayoutSizes, FollowTheLayoutAndTheExportScale)
{
    const StackedCase& row = GetParam();
    ProductionTitleCardConfig card = stackedCard(QStringLiteral("Ataque"));
    card.includeLogo = true;
    const TitleCardRenderer renderer(card, row.layout, row.exportScale);
    ASSERT_FALSE(renderer.hasCustomLayout());
    const QSizeF size(1920 * row.exportScale, 1080 * row.exportScale);
    const auto placements = renderer.placements(size, nullptr);
    const auto text = placementOf(placements, LayerKind::text);
    ASSERT_TRUE(text && text->text);
    EXPECT_NEAR(text->text->requestedPointSize, row.textSize, 1e-9);
    EXPECT_TRUE(text->isFirstTextLayer);
    const auto crest = placementOf(placements, LayerKind::brandLogo);
    ASSERT_TRUE(crest);
    EXPECT_NEAR(crest->box.width(), row.crestSide, 1e-9);
    // The crest sits above the text, one spacing apart.
    EXPECT_NEAR(text->box.top() - crest->box.bottom(), row.spacing, 1e-6);
    EXPECT_NEAR(renderer.stackedImageSide(), row.imageSide, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, StackedLayoutSizes,
    ::testing::Values(StackedCase{"preview", Layout::preview, 1.0, 34.0, 16, 80, 120},
                      StackedCase{"projection", Layout::projection, 1.0, 43.52, 32, 120, 120},
                      StackedCase{"exportScale2", Layout::projection, 2.0, 87.04, 64, 240, 240}),
    [](const auto& info) { return std::string(info.param.name); });

// In the custom layout the text follows the height of its box, never below 11 points times the
// export scale.
TEST(CustomLayoutText, FollowsTheBoxHeightWithAFloor)
{
    struct Row {
        double boxHeight;
        double exportScale;
        double size;
    };
    for (const Row& row : {Row{20, 1, 13.6}, Row{10, 1, 11}, Row{10, 2, 22}, Row{100, 1, 68}}) {
        // Boxes are at least 4 % of the card's height: a box of 10 % on a card ten times its height.
        const QSizeF canvas(1000, row.boxHeight * 10);
        const ProductionTitleCardLayer layer =
            textLayer(QStringLiteral("Ataque"), {0.5, 0.5, 0.5, 0.1});
        const TitleCardRenderer renderer(customCard({layer}), Layout::projection, row.exportScale);
        ASSERT_TRUE(renderer.hasCustomLayout());
        const auto placements = renderer.placements(canvas, nullptr);
        ASSERT_EQ(placements.size(), 1);
        ASSERT_TRUE(placements.first().text);
        EXPECT_NEAR(placements.first().text->requestedPointSize, row.size, 1e-9)
            << "box " << row.boxHeight << " scale " << row.exportScale;
    }
}

// A layer's own font scale is held to 0.35...1 (0.68 when unset or not a number).
TEST(CustomLayoutText, FontScaleIsHeldToItsRange)
{
    struct Row {
        std::optional<double> scale;
        double size;
    };
    for (const Row& row : {Row{std::nullopt, 68}, Row{2.0, 100}, Row{0.1, 35}, Row{std::nan(""), 68}}) {
        ProductionTitleCardLayer layer = textLayer(QStringLiteral("Ataque"), {0.5, 0.5, 0.5, 0.1});
        layer.textFontScale = row.scale;
        const TitleCardRenderer renderer(customCard({layer}), Layout::preview, 1.0);
        const auto placements = renderer.placements(QSizeF(1000, 1000), nullptr);
        ASSERT_TRUE(placements.first().text);
        EXPECT_NEAR(placements.first().text->requestedPointSize, row.size, 1e-9);
    }
}

TEST(CustomLayoutText, WrapsToAtMostSixLinesAndShrinksNoFurtherThanAThird)
{
    const QString longText = QStringLiteral("palabra ").repeated(200).trimmed();
    const ProductionTitleCardLayer layer = textLayer(longText, {0.5, 0.5, 0.3, 0.2});
    const TitleCardRenderer renderer(customCard({layer}), Layout::preview, 1.0);
    const auto placements = renderer.placements(QSizeF(1000, 500), nullptr);
    ASSERT_TRUE(placements.first().text);
    const TitleCardTextFit& fit = *placements.first().text;
    EXPECT_LE(fit.lines.size(), 6);
    EXPECT_GE(fit.pointSize, 0.35 * fit.requestedPointSize - 1e-9);
    EXPECT_LT(fit.pointSize, fit.requestedPointSize);
}

TEST(TitleCardLayers, OpacityIsHeldToZeroToOne)
{
    struct Row {
        std::optional<double> opacity;
        double drawn;
    };
    for (const Row& row : {Row{std::nullopt, 1.0}, Row{1.5, 1.0}, Row{-0.2, 0.0}, Row{0.4, 0.4},
                           Row{std::nan(""), 1.0}}) {
        ProductionTitleCardLayer layer = textLayer(QStringLiteral("x"));
        layer.opacity = row.opacity;
        EXPECT_DOUBLE_EQ(titleCardLayerOpacity(layer), row.drawn);
    }
}

TEST(TitleCardLayers, WeightAndFontFollowTheLayer)
{
    ProductionTitleCardLayer first = textLayer(QStringLiteral("Uno"));
    ProductionTitleCardLayer second = textLayer(QStringLiteral("Dos"));
    EXPECT_EQ(titleCardLayerFont(20, first, true).weight(), QFont::Bold);
    EXPECT_EQ(titleCardLayerFont(20, second, false).weight(), QFont::Normal);
    second.textFontWeight = PlayDiagramFontWeight::semibold;
    EXPECT_EQ(titleCardLayerFont(20, second, false).weight(), QFont::DemiBold);
    second.textFontName = QStringLiteral("  System \n");
    const QFont system = titleCardLayerFont(20, second, false);
    second.textFontName = std::nullopt;
    EXPECT_EQ(system.family(), titleCardLayerFont(20, second, false).family());
    EXPECT_DOUBLE_EQ(system.pointSizeF(), 20.0);
}

class TitleCardPictures : public ::testing::Test {
protected:
    QString folder = TestEnvironment::makeTempFolder(QStringLiteral("cards"));
};

// An exported card: the background, the text and an imported picture, not the placeholder.
TEST_F(TitleCardPictures, ExportedCardShowsBackgroundTextAndPicture)
{
    const QString red = writeImage(folder, QStringLiteral("rojo.png"), {400, 400}, Qt::red);
    const ProductionTitleCardLayer title =
        textLayer(QStringLiteral("ATAQUE"), {0.5, 0.2, 0.8, 0.2});
    const ProductionTitleCardLayer picture = imageLayer(red, {0.5, 0.7, 0.3, 0.3});
    ProductionTitleCardConfig card = customCard({title, picture});
    card.backgroundColorHex = QStringLiteral("#0000FF");

    const QSize size(1920, 1080);
    TitleCardRenderer renderer(card, Layout::projection, size.height() / 1080.0);
    const TitleCardImagePlan plan = TitleCardImagePlan::of(card, renderer.layers());
    renderer.setImportedImages(loadTitleCardImages(plan, [](const QString& path) {
        return decodeSlideImage(path, kSlideImageMaxPixelSide);
    }));
    const QImage image = renderer.render(size);
    ASSERT_EQ(image.size(), size);
    EXPECT_TRUE(isNearColor(image.pixelColor(5, 5), Qt::blue));
    // White text in the title's box.
    const QRect titleBox(int(0.1 * 1920), int(0.1 * 1080), int(0.8 * 1920), int(0.2 * 1080));
    EXPECT_GT(countPixels(image, titleBox, [](QColor c) { return isNearColor(c, Qt::white, 40); }),
              500);
    // The picture fills the middle of its square box.
    EXPECT_TRUE(isNearColor(image.pixelColor(960, int(0.7 * 1080)), Qt::red));
    EXPECT_FALSE(renderer.placements(QSizeF(size), nullptr).last().showsPlaceholder);
}

// A picture that cannot be had draws the placeholder in the custom layout and nothing in the
// stacked one.
TEST_F(TitleCardPictures, MissingPictureDrawsThePlaceholderOnlyInTheCustomLayout)
{
    const ProductionTitleCardLayer picture =
        imageLayer(folder + QStringLiteral("/borrada.png"), {0.5, 0.5, 0.4, 0.4});
    const TitleCardRenderer custom(customCard({picture}), Layout::preview, 1.0);
    const TitleCardImagePlan plan = TitleCardImagePlan::of(custom.config(), custom.layers());
    EXPECT_TRUE(plan.layerSources.isEmpty());
    EXPECT_EQ(plan.layersWithoutFile, QList<QUuid>{picture.id});
    const auto placements = custom.placements(QSizeF(800, 450), nullptr);
    EXPECT_TRUE(placements.first().showsPlaceholder);

    ProductionTitleCardConfig stacked = stackedCard(QStringLiteral("Ataque"));
    stacked.imageSource = ProductionTitleCardImageSource::imported;
    stacked.importedImageURL = QUrl::fromLocalFile(folder + QStringLiteral("/borrada.png"));
    const TitleCardRenderer stackedRenderer(stacked, Layout::preview, 1.0);
    ASSERT_FALSE(stackedRenderer.hasCustomLayout());
    const auto image = placementOf(stackedRenderer.placements(QSizeF(800, 450), nullptr),
                                   LayerKind::importedImage);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->drawsNothing);
    EXPECT_FALSE(image->showsPlaceholder);
}

// A card without stored layers whose picture is its own image URL shows it in the stacked
// layout: the plan and the renderer agree on the derived layer's id.
TEST_F(TitleCardPictures, CardOwnPictureReachesTheDerivedLayer)
{
    const QString green = writeImage(folder, QStringLiteral("verde.png"), {300, 200}, Qt::green);
    ProductionTitleCardConfig card = stackedCard(QStringLiteral("Ataque"));
    card.imageSource = ProductionTitleCardImageSource::imported;
    card.importedImageURL = QUrl::fromLocalFile(green);
    TitleCardRenderer renderer(card, Layout::projection, 1.0);
    const TitleCardImagePlan plan = TitleCardImagePlan::of(card, renderer.layers());
    const auto images = loadTitleCardImages(plan, [](const QString& path) {
        return decodeSlideImage(path, kSlideImageMaxPixelSide);
    });
    ASSERT_EQ(images.size(), 1);
    renderer.setImportedImages(images);
    const auto image =
        placementOf(renderer.placements(QSizeF(1920, 1080), nullptr), LayerKind::importedImage);
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->drawsNothing);
    EXPECT_NEAR(image->box.width(), 120.0, 1e-9);
}

// Pictures are decoded at a bounded size, in their upright orientation; what is no picture
// (missing, a folder, HEIC without a decoder, text) gives none.
TEST_F(TitleCardPictures, DecodingIsBoundedAndRefusesWhatIsNoPicture)
{
    const QString large = writeImage(folder, QStringLiteral("grande.jpg"), {5472, 3648}, Qt::gray);
    const auto decoded = decodeSlideImage(large, kSlideImageMaxPixelSide);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), QSize(2560, 1706));

    QFile heic(QDir(folder).filePath(QStringLiteral("foto.heic")));
    ASSERT_TRUE(heic.open(QIODevice::WriteOnly));
    heic.write(QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24));
    heic.close();
    QFile text(QDir(folder).filePath(QStringLiteral("nota.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no soy una imagen");
    text.close();
    for (const QString& path : {folder + QStringLiteral("/no-existe.png"), folder, heic.fileName(),
                                text.fileName(), QString()}) {
        EXPECT_FALSE(decodeSlideImage(path, kSlideImageMaxPixelSide)) << path.toStdString();
    }
}

// A bookmark that does not resolve here (made on another machine) falls back to the URL.
TEST_F(TitleCardPictures, BookmarkFromAnotherMachineFallsBackToTheURL)
{
    const QString path = writeImage(folder, QStringLiteral("a.png"), {10, 10}, Qt::red);
    const QByteArray foreign("{\"path\":\"/no/such/machine/a.png\"}");
    EXPECT_EQ(resolveTitleCardImageURL(QUrl::fromLocalFile(path), foreign), path);
    EXPECT_EQ(resolveTitleCardImageURL(std::nullopt, foreign), std::nullopt);
    EXPECT_EQ(resolveTitleCardImageURL(QUrl::fromLocalFile(folder + "/b.png"), std::nullopt),
              std::nullopt);
}

// The cache decodes a file once and again once it changed.
TEST_F(TitleCardPictures, CacheReadsAChangedFileAgain)
{
    SlideImageCache cache;
    const QString path = writeImage(folder, QStringLiteral("c.png"), {20, 10}, Qt::red);
    ASSERT_TRUE(cache.image(path));
    EXPECT_TRUE(cache.cachedImage(path));
    QImage other(40, 10, QImage::Format_RGB32);
    other.fill(Qt::blue);
    QFile::remove(path);
    ASSERT_TRUE(other.save(path));
    QFile touched(path);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    touched.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
    touched.close();
    const auto again = cache.image(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width(), 40);
}

TEST(ResolvedTitleCard, ComesFromTheItemWhenItHasNone)
{
    ProductionItem item;
    item.kind = ProductionItemKind::titleCard;
    EXPECT_EQ(resolvedTitleCardConfig(item).title, QStringLiteral("Portada"));
    EXPECT_TRUE(resolvedTitleCardConfig(item).includeLogo);
    item.displayCategoryName = QStringLiteral("Ataque");
    EXPECT_EQ(resolvedTitleCardConfig(item).title, QStringLiteral("Ataque"));
    item.titleOverride = QString();
    EXPECT_EQ(resolvedTitleCardConfig(item).title, QString());
    ProductionTitleCardConfig own;
    own.title = QStringLiteral("Propia");
    item.titleCardConfig = own;
    EXPECT_EQ(resolvedTitleCardConfig(item), own);
}

} // namespace
