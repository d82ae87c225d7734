// The slide sheets and a playing slide as a coach sees them: every text whole, no control over
// another. scripts/pictures keeps their pictures for a person to look at.

#include "production/slides/ProductionDiagramSlideSheet.h"
#include "production/slides/ProductionStaticImageSlideSheet.h"
#include "production/slides/ProductionStaticSlidePlaybackView.h"
#include "production/slides/ProductionTitleCardCanvasView.h"
#include "production/slides/ProductionTitleCardSheet.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"
#include "support/CoachView.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SlidePictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("slide-pictures"));
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(
            QDir(root).filePath("data"), QDir(root).filePath("internal"), *defaults, notifications);
    }

    QString writePhoto(const QString& name) const
    {
        QImage photo(800, 500, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient gradient(0, 0, 800, 500);
        gradient.setColorAt(0, QColor(0xE8, 0x6A, 0x17));
        gradient.setColorAt(1, QColor(0x21, 0x3A, 0x8F));
        painter.fillRect(photo.rect(), gradient);
        painter.end();
        const QString path = QDir(root).filePath(name);
        EXPECT_TRUE(photo.save(path));
        return path;
    }

    // A library with two plays and a playbook that names them.
    Play savePlays()
    {
        PlaybookDocument library = store->defaultPlaybookLibrary();
        Play play;
        play.id = QUuid::createUuid();
        play.name = QStringLiteral("Cuernos flex");
        play.season = QStringLiteral("2024");
        play.team = QStringLiteral("Senior");
        play.steps = {PlayStep::makeEmpty(), PlayStep::makeEmpty(), PlayStep::makeEmpty()};
        Play other = play;
        other.id = QUuid::createUuid();
        other.name = QStringLiteral("Salida de presión");
        library.plays = {play, other};
        store->savePlaybook(library);
        return play;
    }

    QString root;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
};

TEST_F(SlidePictures, TitleCardSheet)
{
    ProductionTitleCardConfig card;
    card.title = QStringLiteral("Defensa en zona 2-3");
    card.subtitle = QStringLiteral("Jornada 12 · Rotaciones");
    card.includeLogo = true;
    card.backgroundColorHex = QStringLiteral("#12305A");
    card.materializeLayers();
    card.addImportedImageLayer(QUrl::fromLocalFile(writePhoto(QStringLiteral("foto.png"))),
                               QByteArray(), QStringLiteral("foto.png"));
    double seconds = 4;
    ProductionTitleCardSheet sheet(UiBinding<ProductionTitleCardConfig>::of(card),
                                   UiBinding<double>::of(seconds), true, [] {}, [] {});
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.canvas()->importedImages().size() == 1; }));
    CoachView::expectSeenWhole(sheet, QStringLiteral("slides-title-card-sheet"));
    // A text layer chosen: its inspector.
    for (const ProductionTitleCardLayer& layer : *card.layers) {
        if (layer.kind == ProductionTitleCardLayerKind::text) {
            sheet.selectLayer(layer.id);
            break;
        }
    }
    QApplication::processEvents();
    CoachView::expectSeenWhole(sheet, QStringLiteral("slides-title-card-sheet-text-layer"));
}

TEST_F(SlidePictures, StillImageSheet)
{
    const QString path = writePhoto(QStringLiteral("pizarra del descanso.png"));
    double seconds = 5;
    ProductionStaticImageSlideSheet sheet(QStringLiteral("pizarra del descanso.png"),
                                          QUrl::fromLocalFile(path),
                                          UiBinding<double>::of(seconds), [] {}, [] {});
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.preview()->isVisible(); }));
    CoachView::expectSeenWhole(sheet, QStringLiteral("slides-still-image-sheet"));
}

TEST_F(SlidePictures, DiagramSheet)
{
    savePlays();
    PlayLibraryMetadataCatalog metadata(*defaults, *store);
    std::optional<QUuid> playbookId, playId;
    ProductionDiagramMode mode = ProductionDiagramMode::animation;
    int step = 0;
    double seconds = 3, speed = 0.375;
    ProductionDiagramSlideSheet sheet(
        false,
        {UiBinding<std::optional<QUuid>>::of(playbookId), UiBinding<std::optional<QUuid>>::of(playId),
         UiBinding<ProductionDiagramMode>::of(mode), UiBinding<int>::of(step),
         UiBinding<double>::of(seconds), UiBinding<double>::of(speed)},
        [] {}, [] {}, metadata, *store);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    CoachView::expectSeenWhole(sheet, QStringLiteral("slides-diagram-sheet"));
}

// A diagram slide playing in the clip preview, and a title card in the same place.
TEST_F(SlidePictures, PlayingSlides)
{
    const Play play = savePlays();
    ProductionItem item;
    item.id = QUuid::createUuid();
    item.kind = ProductionItemKind::diagram;
    item.diagramMode = ProductionDiagramMode::animation;
    item.diagramPlaybookId = store->defaultPlaybookLibrary().id;
    item.diagramPlayId = play.id;
    ProductionStaticSlidePlaybackView view(*store);
    view.resize(640, 360);
    view.setItem(item);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setPlaying(true);
    ASSERT_TRUE(view.diagramContent());
    CoachView::expectSeenWhole(view, QStringLiteral("slides-diagram-playing"));

    ProductionItem card;
    card.id = QUuid::createUuid();
    card.kind = ProductionItemKind::titleCard;
    card.displayCategoryName = QStringLiteral("Contraataque");
    view.setItem(card);
    CoachView::expectSeenWhole(view, QStringLiteral("slides-title-card-playing"));
}

} // namespace
