#include "court/CourtShotChartExport.h"
#include "court/CourtChartCard.h"
#include "court/CourtShotChartImageSaver.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "support/FilePermissions.h"
#include "support/TestEnvironment.h"

#include "CourtTestData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using Sample = CourtChartSnapshot::ShotSample;
using O = CourtShotOutcome;

Sample sample(int n, double x, double y, O outcome)
{
    return {courttest::uuid(n), QPointF(x, y), outcome};
}

TEST(CourtShotChartExport, CategorySummaries)
{
    CourtShotChartExportComposite composite;
    composite.categories = {courttest::category(1, "zona"), courttest::category(2, "Ataque"),
                            courttest::category(3, "banda")};
    EXPECT_EQ(composite.categoryFilterSummary(), localizedAppString("court.categorias.todas"));
    composite.categoryFilter = {courttest::uuid(1001), courttest::uuid(1002), courttest::uuid(1003),
                                courttest::uuid(77)};
    EXPECT_EQ(composite.categoryFilterSummary(),
              localizedAppFormat("court.categorias.fmt", {"Ataque, banda, zona"}));
    composite.categoryFilter = {courttest::uuid(77)};
    EXPECT_EQ(composite.categoryFilterSummary(),
              localizedAppString("court.categorias.filtro.activo"));
}

TEST(CourtShotChartExport, DescriptorSummaries)
{
    CourtShotChartExportComposite composite;
    composite.descriptors = {courttest::descriptor(1, "Triple"), courttest::descriptor(2, "metido"),
                             courttest::descriptor(3, "Rivas")};
    EXPECT_EQ(composite.descriptorFilterSummary(), localizedAppString("court.descriptores.todos"));
    composite.descriptorAndFilter = {courttest::uuid(2003)};
    const QString mustPart = localizedAppFormat("court.debe.incluir.fmt", {"Rivas"});
    EXPECT_EQ(composite.descriptorFilterSummary(),
              localizedAppFormat("court.descriptores.fmt", {mustPart}));
    composite.descriptorOrFilter = {courttest::uuid(2001), courttest::uuid(2002)};
    const QString anyPart = localizedAppFormat("court.cualquiera.de.fmt", {"metido, Triple"});
    EXPECT_EQ(composite.descriptorFilterSummary(),
              localizedAppFormat("court.descriptores.fmt",
                                 {anyPart + QString::fromUtf8(" \u00B7 ") + mustPart}));
    composite.descriptorOrFilter = {courttest::uuid(99)};
    composite.descriptorAndFilter = {courttest::uuid(98)};
    EXPECT_EQ(composite.descriptorFilterSummary(),
              localizedAppString("court.descriptores.filtro.activo"));
}

TEST(CourtShotChartExport, ShareOfMadeShots)
{
    const struct {
        int made, missed, unknown;
        const char* percentage;
        const char* detail;
    } rows[] = {
        {2, 1, 5, "67 %", " (2/3)"}, {1, 7, 0, "13 %", " (1/8)"}, {0, 4, 1, "0 %", " (0/4)"},
        {1, 1, 0, "50 %", " (1/2)"}, {0, 0, 3, "\u2014", ""},     {0, 0, 0, "\u2014", ""},
    };
    for (const auto& row : rows) {
        QList<Sample> samples;
        int n = 0;
        for (int i = 0; i < row.made; ++i)
            samples.append(sample(++n, 0.5, 0.5, O::made));
        for (int i = 0; i < row.missed; ++i)
            samples.append(sample(++n, 0.5, 0.5, O::missed));
        for (int i = 0; i < row.unknown; ++i)
            samples.append(sample(++n, 0.5, 0.5, O::unknown));
        const auto texts = courtMadeShareTexts(samples);
        EXPECT_EQ(texts.percentage, QString::fromUtf8(row.percentage));
        EXPECT_EQ(texts.detail, QString::fromUtf8(row.detail));
    }
}

TEST(CourtShotChartExport, ProposedFileNames)
{
    const QDateTime moment(QDate(2025, 3, 14), QTime(18, 30, 59));
    EXPECT_EQ(shotChartImageFileName(CourtShotChartDisplayMode::heatmap, moment),
              "Quillmere_pista_calor_2025-03-14_1830.png");
    EXPECT_EQ(shotChartImageFileName(CourtShotChartDisplayMode::scatter, moment),
              "Quillmere_pista_OX_2025-03-14_1830.png");
}

TEST(CourtChartCard, MarkersAreClampedAndMirrored)
{
    EXPECT_EQ(CourtChartCard::markerCentre({0.25, 0.5}), QPointF(315, 210));
    EXPECT_EQ(CourtChartCard::markerCentre({-0.2, 1.3}), QPointF(420, 420));
    EXPECT_EQ(CourtChartCard::markerCentre({1.0, 0.0}), QPointF(0, 0));
    const QList<Sample> samples{sample(1, 0.5, 0.5, O::made), sample(2, 0.52, 0.5, O::missed)};
    EXPECT_EQ(CourtChartCard::markerAt(samples, {210, 210}),
              courttest::uuid(2)); // the later one is on top
    EXPECT_EQ(CourtChartCard::markerAt(samples, {228, 210}), courttest::uuid(1));
    EXPECT_EQ(CourtChartCard::markerAt(samples, {100, 100}), std::nullopt);
}

class CourtExportImageTest : public ::testing::Test {
protected:
    CourtShotChartExportComposite composite(CourtShotChartDisplayMode mode)
    {
        CourtShotChartExportComposite c;
        c.mode = mode;
        c.samples = {sample(1, 0.25, 0.5, O::made), sample(2, 0.75, 0.25, O::missed),
                     sample(3, 0.5, 0.8, O::unknown)};
        return c;
    }

    // Kept for a person to look at.
    static void keep(const QImage& image, const QString& name)
    {
        const QString folder = TestEnvironment::testCacheFolder() + "/court-shots";
        QDir().mkpath(folder);
        image.save(folder + "/" + name);
    }

    // A pixel of the image at a point of the panel (points, scale 2).
    static QColor pixel(const QImage& image, QPointF point)
    {
        return image.pixelColor(int(point.x() * 2), int(point.y() * 2));
    }

    // Whether a pixel within `radius` points of `point` satisfies `test`.
    template <typename Test>
    static bool anyPixelNear(const QImage& image, QPointF point, double radius, Test test)
    {
        for (double dy = -radius; dy <= radius; dy += 0.5) {
            for (double dx = -radius; dx <= radius; dx += 0.5) {
                if (test(pixel(image, point + QPointF(dx, dy))))
                    return true;
            }
        }
        return false;
    }

    // The court's top-left corner in the panel: the card starts below the header.
    static QPointF courtOrigin(const QImage& image)
    {
        // The card's straight top edge, down the middle of the panel.
        for (int y = 0; y < image.height() / 2; ++y) {
            if (pixel(image, {240, double(y)}) == CourtChartColors::courtCardFill().rgb())
                return QPointF(16 + 14, y + 14);
        }
        return {};
    }
};

TEST_F(CourtExportImageTest, ScatterImageSizeAndMarkerColours)
{
    const QImage image = composite(CourtShotChartDisplayMode::scatter).render();
    keep(image, "export-scatter.png");
    ASSERT_EQ(image.size(), QSize(960, 1304));
    EXPECT_EQ(pixel(image, {2, 2}), QColor(Qt::white));
    const QPointF court = courtOrigin(image);
    ASSERT_GT(court.y(), 60);
    ASSERT_LT(court.y(), 160);
    // Made: a green ring 7.5 points from its centre at (315, 210); missed: a red X through its
    // centre at (105, 105).
    const auto green = [](const QColor& c) { return c.green() > 120 && c.red() < 60; };
    const auto red = [](const QColor& c) { return c.red() > 180 && c.green() < 80; };
    EXPECT_TRUE(anyPixelNear(image, court + QPointF(315 + 7.5, 210), 1, green));
    EXPECT_FALSE(anyPixelNear(image, court + QPointF(315, 210), 3, green)); // a ring, not a dot
    EXPECT_TRUE(anyPixelNear(image, court + QPointF(105, 105), 1, red));
    EXPECT_FALSE(anyPixelNear(image, court + QPointF(200, 380), 10, red));
}

TEST_F(CourtExportImageTest, HeatmapImageIsTallerAndWarmWhereShotsGather)
{
    const QImage image = composite(CourtShotChartDisplayMode::heatmap).render();
    keep(image, "export-heatmap.png");
    ASSERT_EQ(image.size(), QSize(960, 1388));
    const QPointF court = courtOrigin(image);
    const QColor hot = pixel(image, court + QPointF(313, 211));
    const QColor far = pixel(image, court + QPointF(20, 400));
    EXPECT_GT(hot.red() + hot.green(), 2 * hot.blue());
    EXPECT_NE(hot, far);
}

class CourtImageSaverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = TestEnvironment::makeTempFolder("court-export");
        saver.setFileChooser([this](const CourtShotChartImageSaver::SaveRequest& request) {
            requests.append(request);
            return chosen;
        });
        saver.setAlertPresenter([this](QWidget*, const QString& title, const QString& message) {
            alerts.append(title + "|" + message);
        });
        c.samples = {sample(1, 0.25, 0.5, O::made)};
    }

    QString folder;
    CourtShotChartImageSaver saver;
    CourtShotChartExportComposite c;
    std::optional<QString> chosen;
    QList<CourtShotChartImageSaver::SaveRequest> requests;
    QStringList alerts;
};

TEST_F(CourtImageSaverTest, WritesThePngWhereTheUserChose)
{
    chosen = folder + "/pista.png";
    c.mode = CourtShotChartDisplayMode::heatmap;
    const QDateTime moment(QDate(2025, 3, 14), QTime(18, 30));
    EXPECT_EQ(saver.save(c, nullptr, moment), CourtShotChartImageSaver::Result::saved);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].title, "Guardar mapa de calor");
    EXPECT_EQ(requests[0].proposedName, "Quillmere_pista_calor_2025-03-14_1830.png");
    EXPECT_EQ(requests[0].message, "Se exportan las marcas visibles con los filtros actuales.");
    EXPECT_EQ(QImage(*chosen).size(), QSize(960, 1388));
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"pista.png"});
}

TEST_F(CourtImageSaverTest, NothingToSaveOrCancelledWritesNothing)
{
    chosen = std::nullopt;
    EXPECT_EQ(saver.save(c), CourtShotChartImageSaver::Result::cancelled);
    EXPECT_EQ(requests[0].title, "Guardar pista O / X");
    c.samples.clear();
    chosen = folder + "/x.png";
    EXPECT_EQ(saver.save(c), CourtShotChartImageSaver::Result::nothingToSave);
    EXPECT_EQ(requests.size(), 1);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(alerts.isEmpty());
}

// A write that fails is shown with the file and the error, and an earlier file stays whole.
TEST_F(CourtImageSaverTest, FailedWriteAlertsAndKeepsTheEarlierFile)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    const QString sub = folder + "/locked";
    QDir().mkpath(sub);
    chosen = sub + "/pista.png";
    {
        QFile earlier(*chosen);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(saver.save(c), CourtShotChartImageSaver::Result::failed);
    QFile::setPermissions(sub,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(
        alerts[0].startsWith(localizedAppString("court.no.se.pudo.guardar.la.imagen.de.pista")));
    EXPECT_TRUE(alerts[0].contains(*chosen));
    QFile earlier(*chosen);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
}

// The same without a permission: a folder stands where the file would go.
TEST_F(CourtImageSaverTest, FailedRenameAlertsAndKeepsWhatWasThere)
{
    chosen = folder + "/taken.png";
    QDir().mkpath(*chosen);
    QFile inside(*chosen + "/keep.txt");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("kept");
    inside.close();
    EXPECT_EQ(saver.save(c), CourtShotChartImageSaver::Result::failed);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].contains(*chosen));
    EXPECT_TRUE(QFileInfo(*chosen + "/keep.txt").isFile());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST_F(CourtImageSaverTest, MissingFolderIsAFailureNotASuccess)
{
    chosen = folder + "/gone/pista.png";
    EXPECT_EQ(saver.save(c), CourtShotChartImageSaver::Result::failed);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].contains(*chosen));
}

} // namespace
