#include "FakeLinkedClipPlayers.h"
#include "LinkedClipStoreFixture.h"
#include "TestPlayLinks.h"

#include "diagram/linked/PlayDiagramProductionClipColumnView.h"
#include "diagram/linked/PlayLinkedClipColumnParts.h"
#include "diagram/linked/PlayLinkedClipPlaybackControls.h"
#include "diagram/linked/PlayLinkedClipPlaybackSession.h"
#include "diagram/linked/PlayLinkedClipVideoBlock.h"
#include "diagram/linked/PlayLinkedClipsColumnView.h"
#include "marking/MarkingTransportGlyphButton.h"
#include "platform/Localization.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "state/MediaAppStatePlayer.h"
#include "support/RealDisplay.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/TestVideos.h"
#include "ui/KeyEventInfo.h"
#include "ui/UnifiedTimelineBar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

class LinkedClipColumnsTest : public ::testing::Test {
protected:
    // An item of a production file that plays its own video from startMs.
    ProductionItem externalItem(qint64 startMs, qint64 endMs, const QString& title = {})
    {
        ProductionItem item = LinkedClipStoreFixture::item();
        item.externalVideoURL = QUrl::fromLocalFile(m_video);
        item.overrideInMs = startMs;
        item.overrideOutMs = endMs;
        if (!title.isEmpty())
            item.titleOverride = title;
        return item;
    }

    void writeItems(const QList<ProductionItem>& items)
    {
        fixture.writeProduction("Clips.pr", LinkedClipStoreFixture::production("Clips", items));
    }

    Play playOf(const QList<PlayLink>& links)
    {
        Play play;
        play.id = QUuid::createUuid();
        play.name = "Cuernos";
        play.links = links;
        return play;
    }

    PlayLinkedClipsColumnView* showColumn(const Play& play)
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        field = new QLineEdit(window.get());
        layout->addWidget(field);
        auto* column = new PlayLinkedClipsColumnView(
            fixture.store(), play, QUuid::createUuid(),
            [this](const Play& changed) { written.append(changed); }, players);
        layout->addWidget(column);
        window->resize(420, 760);
        window->show();
        return column;
    }

    LinkedClipStoreFixture fixture;
    QString m_video = fixture.videoFile("Partido.mp4");
    std::shared_ptr<FakeLinkedClipPlayers> players = std::make_shared<FakeLinkedClipPlayers>();
    std::unique_ptr<QWidget> window;
    QLineEdit* field = nullptr;
    QList<Play> written;
};

} // namespace

TEST_F(LinkedClipColumnsTest, OnlyPlayableClipsLoadAndTheListCountsThem)
{
    const ProductionItem second = externalItem(4000, 9000, "Segundo");
    writeItems({second});
    PlayLinkedClipsColumnView* column = showColumn(
        playOf({itemLink(QUuid::createUuid()), itemLink(second.id), itemLink(QUuid::createUuid())}));
    PlayLinkedClipPlaybackSession& playback = column->playback();
    ASSERT_EQ(column->resolvedClips().size(), 3);
    EXPECT_EQ(playback.activeIndex(), 1);
    fakePlayerOf(playback).finishAllSeeks();
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_EQ(column->headerTitle()->text(), "Segundo");
    EXPECT_TRUE(column->headerSubtitle()->text().endsWith(" · 0:05"));
    EXPECT_FALSE(column->transport()->isHidden());
    EXPECT_EQ(column->listTitle()->text(),
              QString::asprintf(localizedAppString("diagram.clips.n.fmt").toUtf8().constData(), 3LL));
    EXPECT_EQ(column->playAllButton()->text(), localizedAppString("Reproducir"));
    EXPECT_EQ(column->playAllButton()->toolTip(),
              localizedAppString("diagram.reproduce.el.clip.enlazado"));
    EXPECT_FALSE(column->rowButton(0)->isEnabled());
    EXPECT_TRUE(column->rowButton(1)->isEnabled());
    EXPECT_FALSE(column->rowButton(2)->isEnabled());
    EXPECT_FALSE(column->rowUpButton(0)->isEnabled());
    EXPECT_FALSE(column->rowDownButton(2)->isEnabled());
}

// The count of playable clips reads in its number, in both languages.
TEST_F(LinkedClipColumnsTest, ThePlayableCountReadsInItsNumber)
{
    const ProductionItem first = externalItem(1000, 3000, "Primero");
    const ProductionItem second = externalItem(4000, 9000, "Segundo");
    writeItems({first, second});
    const QUuid missing = QUuid::createUuid();
    const struct {
        QList<QUuid> items;
        QuillmereLanguagePreference language;
        const char* count;
    } rows[] = {
        {{first.id, missing}, QuillmereLanguagePreference::spanish, "1 reproducible"},
        {{first.id, missing}, QuillmereLanguagePreference::english, "1 playable"},
        {{first.id, second.id}, QuillmereLanguagePreference::spanish, "2 reproducibles"},
        {{first.id, second.id}, QuillmereLanguagePreference::english, "2 playable"},
    };
    for (const auto& row : rows) {
        ScopedInterfaceLanguage language(row.language);
        QList<PlayLink> links;
        for (const QUuid& id : row.items)
            links << itemLink(id);
        PlayLinkedClipsColumnView* column = showColumn(playOf(links));
        EXPECT_EQ(column->playableCountLabel()->text(), QString::fromUtf8(row.count));
    }
}

TEST_F(LinkedClipColumnsTest, UnplayableFirstClipShowsItsReasonAndNoPlayAll)
{
    PlayLinkedClipsColumnView* column =
        showColumn(playOf({itemLink(QUuid::createUuid()), markLink(QUuid::createUuid())}));
    EXPECT_FALSE(column->playback().activeClip());
    EXPECT_EQ(column->card()->titleLabel()->text(),
              localizedAppString("diagram.clip.no.encontrado"));
    EXPECT_EQ(column->card()->messageLabel()->text(), "Enlace no disponible.");
    EXPECT_TRUE(column->playAllButton()->isHidden());
    EXPECT_TRUE(column->transport()->parentWidget()->isHidden());

    PlayLinkedClipsColumnView* empty = showColumn(playOf({}));
    EXPECT_TRUE(empty->resolvedClips().isEmpty());
    EXPECT_EQ(empty->card()->symbol(), "film");
    EXPECT_EQ(empty->headerTitle()->text(),
              localizedAppString("diagram.selecciona.un.clip.en.la.lista.o.reproducir.todo"));
}

TEST_F(LinkedClipColumnsTest, KeysDriveThePlayerOnlyFromTheColumnsWindow)
{
    const ProductionItem a = externalItem(0, 60000);
    const ProductionItem b = externalItem(2000, 8000);
    writeItems({a, b});
    PlayLinkedClipsColumnView* column = showColumn(playOf({itemLink(a.id), itemLink(b.id)}));
    PlayLinkedClipPlaybackSession& playback = column->playback();
    fakePlayerOf(playback).finishAllSeeks();
    fakePlayerOf(playback).time = 10;

    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double rate;
    };
    const Row rows[] = {{Qt::Key_L, Qt::NoModifier, 2},     {Qt::Key_L, Qt::ShiftModifier, 3},
                        {Qt::Key_J, Qt::ShiftModifier, 1},  {Qt::Key_K, Qt::ControlModifier, 1},
                        {Qt::Key_K, Qt::AltModifier, 1},    {Qt::Key_K, Qt::ShiftModifier, 0},
                        {Qt::Key_J, Qt::NoModifier, -2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(QKeySequence(row.key | row.modifiers).toString().toStdString());
        QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers,
                        QKeySequence(row.key).toString().toLower());
        QApplication::sendEvent(column->rowButton(0), &press);
        EXPECT_EQ(fakePlayerOf(playback).rate(), row.rate);
    }

    // Typing into a text field of the same window types.
    playback.pause();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_K);
    EXPECT_EQ(field->text(), "k");
    EXPECT_EQ(fakePlayerOf(playback).rate(), 0.0);

    // A key typed in another window goes there.
    QWidget other;
    auto* otherField = new QLineEdit(&other);
    other.show();
    QTest::keyClick(&other, Qt::Key_L);
    QTest::keyClick(otherField, Qt::Key_M);
    EXPECT_EQ(fakePlayerOf(playback).rate(), 0.0);
    EXPECT_EQ(otherField->text(), "m");

    // H and G move between clips, N and M step frames.
    window->activateWindow();
    QTest::keyClick(column->rowButton(0), Qt::Key_H);
    EXPECT_EQ(playback.activeIndex(), 1);
    fakePlayerOf(playback).finishAllSeeks();
    QTest::keyClick(column->rowButton(0), Qt::Key_M);
    ASSERT_EQ(fakePlayerOf(playback).pendingSeekCount(), 1);
    EXPECT_DOUBLE_EQ(fakePlayerOf(playback).seeks.last().seconds, 2.033);
    fakePlayerOf(playback).finishAllSeeks();
    QTest::keyClick(column->rowButton(0), Qt::Key_G);
    EXPECT_EQ(playback.activeIndex(), 0);

    column->hide();
    EXPECT_FALSE(column->isKeyMonitorInstalled());
    EXPECT_FALSE(playback.player());
}

TEST_F(LinkedClipColumnsTest, SpaceStartsTheFirstPlayableClipThenToggles)
{
    const ProductionItem b = externalItem(1000, 4000);
    writeItems({b});
    PlayLinkedClipsColumnView* column =
        showColumn(playOf({itemLink(QUuid::createUuid()), itemLink(b.id)}));
    PlayLinkedClipPlaybackSession& playback = column->playback();
    playback.stop();
    playback.setClips(column->resolvedClips());
    KeyEventInfo space;
    space.keyCode = int(PlatformKeyCode::space);
    space.charactersIgnoringModifiers = " ";
    EXPECT_TRUE(column->handleKeyDown(space, false));
    EXPECT_EQ(playback.activeIndex(), 1);
    fakePlayerOf(playback).finishAllSeeks();
    EXPECT_TRUE(playback.isPlaying());
    EXPECT_TRUE(column->handleKeyDown(space, false));
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_FALSE(column->handleKeyDown(space, true));
}

TEST_F(LinkedClipColumnsTest, OnlyLinkChangesResolveAgain)
{
    const ProductionItem a = externalItem(0, 5000);
    const ProductionItem b = externalItem(6000, 9000);
    writeItems({a, b});
    Play play = playOf({itemLink(a.id), itemLink(b.id)});
    PlayLinkedClipsColumnView* column = showColumn(play);
    PlayLinkedClipPlaybackSession& playback = column->playback();
    playback.playClip(1, true);
    fakePlayerOf(playback).finishAllSeeks();
    ASSERT_TRUE(playback.isPlaying());

    play.links[0].note = "Nota";
    play.name = "Otro nombre";
    play.steps.append(PlayStep{});
    column->setPlay(play, QUuid());
    EXPECT_TRUE(playback.isPlaying()) << "an edit outside the links reloaded the column";
    EXPECT_EQ(playback.activeIndex(), 1);

    std::swap(play.links[0], play.links[1]);
    column->setPlay(play, QUuid());
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_EQ(column->resolvedClips().value(0).id(), b.id);
    EXPECT_EQ(PlayLinkedClipsColumnView::linkSignature(play),
              "0:productionItem-" + uuidText(b.id) + "|1:productionItem-" + uuidText(a.id));
}

// Rows skip mark links that a linked item covers: a move must move the row's own link.
TEST_F(LinkedClipColumnsTest, ReorderMovesTheRowsOwnLinkPastCoveredMarkLinks)
{
    const Mark mark = LinkedClipStoreFixture::mark(QUuid::createUuid(), 0, 2000);
    fixture.writeAnalysis(LinkedClipStoreFixture::analysis(m_video, {mark}));
    const ProductionItem fromMark = LinkedClipStoreFixture::item(mark.id);
    fixture.store().setManualLists(
        LinkedClipStoreFixture::production("Abierta", {fromMark}).manualLists);
    fixture.store().refreshProductionLists();
    const ProductionItem other = externalItem(3000, 6000);
    writeItems({other});

    Play play = playOf({markLink(mark.id), itemLink(fromMark.id), itemLink(other.id)});
    PlayLinkedClipsColumnView* column = showColumn(play);
    ASSERT_EQ(column->resolvedClips().size(), 2);
    column->playback().playClip(1, false);

    column->rowUpButton(1)->click();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].links.value(1).targetId, other.id);
    ASSERT_EQ(column->resolvedClips().size(), 2);
    EXPECT_EQ(column->resolvedClips()[0].id(), other.id);
    EXPECT_EQ(column->resolvedClips()[1].id(), fromMark.id);
    EXPECT_EQ(column->playback().activeIndex(), 0) << "the active clip is kept";

    column->rowDownButton(0)->click();
    EXPECT_EQ(column->resolvedClips()[0].id(), fromMark.id);
    EXPECT_EQ(column->resolvedClips()[1].id(), other.id);

    column->moveLinkUp(0); // the first row: written back unchanged
    EXPECT_EQ(written.size(), 3);
    EXPECT_EQ(written.last().links, column->play().links);
}

TEST_F(LinkedClipColumnsTest, LabelsFollowTheSpeedAndDurationsCountMinutes)
{
    struct Duration {
        qint64 start, end;
        const char* text;
    };
    const Duration durations[] = {{0, 0, "0:00"},          {5000, 1000, "0:00"},
                                  {0, 59999, "0:59"},      {0, 60000, "1:00"},
                                  {0, 3725000, "62:05"}};
    for (const Duration& row : durations)
        EXPECT_EQ(linkedClipDurationText(row.start, row.end), row.text);
    EXPECT_EQ(PlayLinkedClipPlaybackControls::clockText(3725000), "62:05");
    EXPECT_EQ(PlayLinkedClipPlaybackControls::clockText(-400), "00:00");
    EXPECT_EQ(linkedClipSpeedLabel(PlayLinkedClipSpeedMode::forward(5)), "×10");
    EXPECT_EQ(linkedClipSpeedLabel(PlayLinkedClipSpeedMode::reverse(0)), "×1");
    EXPECT_EQ(linkedClipSpeedLabel(PlayLinkedClipSpeedMode::forward(9)), "×1");

    const ProductionItem a = externalItem(0, 60000);
    writeItems({a});
    PlayLinkedClipsColumnView* column = showColumn(playOf({itemLink(a.id)}));
    fakePlayerOf(column->playback()).finishAllSeeks();
    fakePlayerOf(column->playback()).time = 3;
    column->playback().stepSpeedForward();
    column->playback().stepSpeedForward();
    EXPECT_EQ(column->speedForwardLabel(), "×3");
    EXPECT_EQ(column->speedReverseLabel(), "×1");
    EXPECT_EQ(column->transport()->values().speedForwardLabel, "×3");
    EXPECT_FALSE(column->transport()->previousButton()->isEnabled());
    EXPECT_FALSE(column->transport()->nextButton()->isEnabled());
    EXPECT_TRUE(column->transport()->playPauseButton()->isVisibleTo(column->transport()));
}

TEST_F(LinkedClipColumnsTest, ProductionClipColumnPlaysTheItemOrSaysWhyNot)
{
    const ProductionItem item = externalItem(1000, 76000, "Referencia");
    writeItems({item});
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    auto* column = new PlayDiagramProductionClipColumnView(fixture.store(), QUuid::createUuid(),
                                                           item.id, players);
    layout->addWidget(column);
    window->resize(420, 600);
    window->show();
    PlayLinkedClipPlaybackSession& playback = column->playback();
    ASSERT_TRUE(playback.activeClip());
    fakePlayerOf(playback).finishAllSeeks();
    EXPECT_EQ(column->headerTitle()->text(), "Referencia");
    EXPECT_TRUE(column->headerSubtitle()->text().endsWith(" · 1:15"));
    fakePlayerOf(playback).time = 2;
    QTest::keyClick(column, Qt::Key_L);
    EXPECT_EQ(fakePlayerOf(playback).rate(), 2.0);
    EXPECT_EQ(column->transport()->values().speedForwardLabel, "×1");
    QTest::keyClick(column, Qt::Key_Space);
    EXPECT_EQ(fakePlayerOf(playback).rate(), 0.0);
    column->transport()->nextButton()->click();
    EXPECT_FALSE(column->transport()->nextButton()->isEnabled());

    column->setItem(QUuid::createUuid(), QUuid::createUuid());
    EXPECT_FALSE(playback.activeClip());
    EXPECT_EQ(column->card()->titleLabel()->text(),
              localizedAppString("diagram.clip.no.encontrado"));
    EXPECT_EQ(column->card()->messageLabel()->text(), "Enlace no disponible.");
    KeyEventInfo k;
    k.keyCode = int(PlatformKeyCode::k);
    k.charactersIgnoringModifiers = "k";
    EXPECT_FALSE(column->handleKeyDown(k, false)) << "keys pass without an active clip";
}

TEST_F(LinkedClipColumnsTest, ClickingAnywhereOnTheVideoBlockTaps)
{
    int taps = 0;
    PlayLinkedClipVideoBlock block({200, 320, std::nullopt, true}, [&] { ++taps; });
    block.setAspectRatio(4.0 / 3.0);
    block.resize(600, 300);
    block.show();
    QTest::mouseClick(&block, Qt::LeftButton, {}, QPoint(5, 150)); // the black bar
    QTest::mouseClick(block.surface(), Qt::LeftButton, {}, block.surface()->rect().center());
    EXPECT_EQ(taps, 2);
    EXPECT_LT(block.surface()->width(), 600);
}

namespace {

// On a real display, with real players on a generated video.
class LinkedClipColumnsDisplay : public LinkedClipColumnsTest {};

} // namespace

// Pictures of both columns for a person to look at, left in the test cache.
TEST_F(LinkedClipColumnsDisplay, ColumnsDrawTheirPartsOnTheDarkBackground)
{
    QM_REQUIRE_REAL_DISPLAY();
    m_video = TestVideos::path({640, 360, 25.0, 4.0});
    ProductionItem a = externalItem(1000, 3000, "Cuernos flex");
    a.clipDescription = "Salida rápida por el lado débil";
    const ProductionItem b = externalItem(2000, 95000, "Contraataque tras rebote");
    writeItems({a, b});
    window = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(window.get());
    auto* column = new PlayLinkedClipsColumnView(
        fixture.store(), playOf({itemLink(a.id), itemLink(QUuid::createUuid()), itemLink(b.id)}),
        QUuid::createUuid(), {},
        std::make_shared<MediaAppStatePlayerFactory>(MpvCoreSettings{true, false}));
    auto* production = new PlayDiagramProductionClipColumnView(
        fixture.store(), QUuid::createUuid(), QUuid::createUuid(),
        std::make_shared<MediaAppStatePlayerFactory>(MpvCoreSettings{true, false}));
    layout->addWidget(column);
    layout->addWidget(production);
    PlayerSurface::prepareHostWindow(window.get());
    window->resize(840, 760);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The production column finds its item missing once its store read returns.
    EXPECT_TRUE(QTest::qWaitFor(
        [production] { return production->card()->symbol() == "exclamationmark.triangle"; }, 30000))
        << production->card()->symbol().toStdString();
    const QImage picture = window->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixel(column->x() + column->width() - 3, column->y() + 3),
              linkedClipColumnBackground().rgb());
    picture.save(TestEnvironment::testCacheFolder() + "/linked-clip-columns.png");
}
