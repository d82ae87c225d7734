// The preview as a widget: its window's keys, the missing-video panel, the controls and the edit
// sheet; and the preview over real players on generated videos.

#include "PreviewTestSupport.h"

#include "export/ClipVideoLoadIssue.h"
#include "export/FreezeFrameEditorSheet.h"
#include "platform/Localization.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "production/EditItemCategoryModal.h"
#include "production/preview/DazudadurePreviewView.h"
#include "production/preview/PreviewVideoOverlay.h"
#include "production/preview/TimelineEditor.h"
#include "state/MediaAppStatePlayer.h"
#include "support/RealDisplay.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"
#include "ui/KeyboardShortcutsPanel.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <string>

class PreviewView : public PreviewTest {
protected:
    DazudadurePreviewView& showView()
    {
        DazudadurePreviewCallbacks callbacks;
        callbacks.onClose = [this](const std::optional<QUuid>& id) { calls.closes.append(id); };
        callbacks.onEditItemCategoryName = [this](const QUuid&, const QUuid& id,
                                                  const std::optional<QString>& name,
                                                  const std::optional<QString>& note) {
            calls.nameNotes.append({id, name, note});
        };
        callbacks.onUpdateDetailedEdit = [this](const QUuid&, const QUuid& id,
                                                const std::optional<DetailedEditConfig>& config) {
            calls.detailedEdits.append({id, config});
        };
        callbacks.onSetDisplayCategoryNameForItems =
            [this](const QUuid&, const QList<QUuid>& ids, const std::optional<QString>& name) {
                calls.bulkNames.append({ids, name});
            };
        callbacks.onVideoNeedsRelinking = [this](const QUuid& mediaId, const QString&,
                                                 const std::optional<QString>&) {
            calls.relinks.append(mediaId);
        };
        view = std::make_unique<DazudadurePreviewView>(inputs, callbacks, services, presenters);
        view->resize(1280, 800);
        PlayerSurface::prepareHostWindow(view.get());
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QCoreApplication::processEvents();
        return *view;
    }

    void TearDown() override
    {
        view.reset();
        PreviewTest::TearDown();
    }

    DazudadurePreviewPresenters presenters;
    std::unique_ptr<DazudadurePreviewView> view;
};

TEST_F(PreviewView, EscapeInAnotherWindowLeavesThePreviewOpen)
{
    showView();
    QWidget other;
    other.setWindowTitle(QStringLiteral("Proyección"));
    auto* field = new QLineEdit(&other);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    field->setFocus();
    QTest::keyClick(other.windowHandle(), Qt::Key_Escape);
    QTest::keyClick(other.windowHandle(), Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(other.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(calls.closes.isEmpty());
    EXPECT_EQ(calls.undos, 0);
    QTest::keyClick(view->windowHandle(), Qt::Key_Escape);
    ASSERT_EQ(calls.closes.size(), 1);
    EXPECT_EQ(calls.closes.first(), list.items.first().id); // the last clip shown
}

TEST_F(PreviewView, KeysOfItsOwnWindowDriveThePlayer)
{
    showView();
    player().time = 10;
    QTest::keyClick(view->windowHandle(), Qt::Key_L);
    EXPECT_DOUBLE_EQ(player().rate(), 2);
    QTest::keyClick(view->windowHandle(), Qt::Key_K);
    EXPECT_DOUBLE_EQ(player().rate(), 0);
}

TEST_F(PreviewView, TheMissingVideoPanelReplacesThePlayerAndRelinks)
{
    state->setProductionMediaResolvedPaths({});
    missingPaths.insert(media.videoPath->toLocalFile());
    showView();
    EXPECT_EQ(view->videoStack()->currentWidget(), view->issuePanel());
    EXPECT_FALSE(view->controlsPanel()->isVisible());
    auto* relink = view->issuePanel()->findChild<QPushButton*>("missingVideoRelinkButton");
    ASSERT_NE(relink, nullptr);
    EXPECT_TRUE(relink->isVisible());
    QTest::mouseClick(relink, Qt::LeftButton);
    EXPECT_EQ(calls.relinks, QList<QUuid>{media.id});
}

TEST_F(PreviewView, ThePanelShowsARelinkButtonOnlyWhenItCanRelink)
{
    ClipVideoLoadIssuePanel panel;
    panel.setIssue({QStringLiteral("production.clave"), QStringLiteral("a.mp4"), std::nullopt, {}},
                   false);
    auto* relink = panel.findChild<QPushButton*>("missingVideoRelinkButton");
    auto* path = panel.findChild<QLabel*>("missingVideoPath");
    EXPECT_TRUE(relink->isHidden());
    EXPECT_TRUE(path->isHidden());
    EXPECT_EQ(panel.findChild<QLabel*>("missingVideoClipLabel")->text(), "production.clave");
    panel.setIssue({QStringLiteral("x"), QStringLiteral("a.mp4"), QUuid::createUuid(),
                    QStringLiteral("/videos/a.mp4")},
                   true);
    EXPECT_FALSE(relink->isHidden());
    EXPECT_FALSE(path->isHidden());
    EXPECT_NE(ClipVideoLoadIssue({"x", "a.mp4", std::nullopt, std::nullopt}),
              ClipVideoLoadIssue({"x", "a.mp4", std::nullopt, QStringLiteral("/a.mp4")}));
}

TEST_F(PreviewView, TheEditSheetSavesThroughThePreview)
{
    showView();
    view->controller().openEditItemCategory();
    QCoreApplication::processEvents();
    QPointer<EditItemCategoryModal> sheet = view->editSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_NE(sheet->effectsRow(), nullptr) << "one clip: the way to the detailed editor";
    sheet->nameField()->setText(QStringLiteral("  Contraataque "));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_EQ(calls.nameNotes.size(), 1);
    EXPECT_EQ(calls.nameNotes.first().name, "Contraataque");
    EXPECT_FALSE(view->controller().showingEditItemCategory());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
    EXPECT_EQ(view->editSheet(), nullptr);
}

TEST_F(PreviewView, SteppingInTheEditSheetStartsAFreshSheetOnTheNextClip)
{
    showView();
    DazudadurePreviewController& c = view->controller();
    c.openEditItemCategory();
    QCoreApplication::processEvents();
    QPointer<EditItemCategoryModal> first = view->editSheet();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->previousButton()->isEnabled());
    EXPECT_EQ(first->indexLabel()->text(), c.editIndexLabel().value_or("-"));
    const QString firstLabel = first->indexLabel()->text();
    const QString firstName = first->nameField()->text();

    // Untouched texts write nothing (the item keeps its derived name and the mark's note).
    QTest::mouseClick(first->nextButton(), Qt::LeftButton);
    EXPECT_TRUE(calls.nameNotes.isEmpty());
    EXPECT_EQ(c.selectedItemIds(), QSet<QUuid>{list.items[1].id});
    EditItemCategoryModal* second = view->editSheet();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.data());
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(second->previousButton()->isEnabled());
    EXPECT_EQ(second->indexLabel()->text(), c.editIndexLabel().value_or("-"));
    EXPECT_NE(second->indexLabel()->text(), firstLabel);

    // A changed note on the way back is written for the clip it belongs to.
    second->noteField()->setText(QStringLiteral("Buen bloqueo"));
    QTest::mouseClick(second->previousButton(), Qt::LeftButton);
    ASSERT_EQ(calls.nameNotes.size(), 1);
    EXPECT_EQ(calls.nameNotes[0].itemId, list.items[1].id);
    EXPECT_EQ(calls.nameNotes[0].note, "Buen bloqueo");
    ASSERT_NE(view->editSheet(), nullptr);
    EXPECT_EQ(view->editSheet()->nameField()->text(), firstName);

    // Escape cancels: nothing written, the sheet gone, focus handed back to the table.
    const int nonce = c.tableFocusNonce();
    QTest::keyClick(view->editSheet(), Qt::Key_Escape);
    EXPECT_EQ(calls.nameNotes.size(), 1);
    EXPECT_FALSE(c.showingEditItemCategory());
    EXPECT_EQ(view->editSheet(), nullptr);
    EXPECT_EQ(c.tableFocusNonce(), nonce + 1);
}

TEST_F(PreviewView, TheBulkSheetSetsOneNameForEveryChosenClip)
{
    showView();
    const QList<QUuid> ids{list.items[0].id, list.items[2].id, list.items[3].id};
    view->controller().openBulkEditItemCategory(ids);
    QCoreApplication::processEvents();
    EditItemCategoryModal* sheet = view->editSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->noteField(), nullptr);
    EXPECT_EQ(sheet->nextButton(), nullptr);
    EXPECT_EQ(sheet->effectsRow(), nullptr);
    sheet->nameField()->setText(QStringLiteral("Transición"));
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    ASSERT_EQ(calls.bulkNames.size(), 1);
    EXPECT_EQ(calls.bulkNames[0].first, ids);
    EXPECT_EQ(calls.bulkNames[0].second, "Transición");
    EXPECT_TRUE(calls.nameNotes.isEmpty());
    EXPECT_EQ(view->editSheet(), nullptr);
}

TEST_F(PreviewView, TheEffectsRowSavesAndOpensTheDetailedEditor)
{
    showView();
    DazudadurePreviewController& c = view->controller();
    c.openEditItemCategory();
    QCoreApplication::processEvents();
    EditItemCategoryModal* sheet = view->editSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->nameField()->setText(QStringLiteral("Pick and roll"));
    QSignalSpy opened(&c, &DazudadurePreviewController::detailedEditRequested);
    QTest::mouseClick(sheet->effectsRow(), Qt::LeftButton);
    ASSERT_EQ(calls.nameNotes.size(), 1);
    EXPECT_EQ(calls.nameNotes[0].name, "Pick and roll");
    EXPECT_EQ(view->editSheet(), nullptr);
    EXPECT_FALSE(c.showingEditItemCategory());
    EXPECT_TRUE(opened.wait(2000));
}

TEST_F(PreviewView, TheFreezeFrameCommandIsOfferedOnlyWithAnEditor)
{
    showView();
    EXPECT_TRUE(view->freezeFrameButton()->isHidden());
}

TEST_F(PreviewView, AFrameDrawnInTheFreezeFrameEditorIsSavedToTheClip)
{
    // The real editor sheet over a generated video: the frame at the playhead is captured and
    // the saved drawing becomes a freeze frame of the clip's detailed edit.
    TestVideoSpec spec;
    spec.durationSeconds = 6.0;
    spec.width = 640;
    spec.height = 360;
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    inputs.mediaItems.first().videoPath = QUrl::fromLocalFile(video);
    state->setProductionMediaResolvedPaths({});
    inputs.initialItemId = list.items[1].id; // 1 ... 4 s
    FreezeFrameEditorSheetPresenter editors;
    presenters.freezeFrameEditor = &editors;
    showView();
    QToolButton* button = view->freezeFrameButton();
    ASSERT_FALSE(button->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 5000));
    player().time = 2.0;
    QTest::mouseClick(button, Qt::LeftButton);
    QPointer<ModalSheet> sheet = view->freezeFrameEditorSheet();
    ASSERT_TRUE(sheet);
    auto* editor = sheet->findChild<FreezeFrameEditorView*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->model().pictureSize(), QSizeF(640, 360));
    EXPECT_EQ(TestVideos::frameNumberInImage(editor->model().picture()), 50);
    EXPECT_FALSE(button->isEnabled()) << "one editor at a time";
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_EQ(calls.detailedEdits.size(), 1);
    const auto& saved = calls.detailedEdits.first().second;
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->freezeFrames.size(), 1);
    EXPECT_EQ(saved->freezeFrames[0].outputTimeMs, 1000);
    EXPECT_TRUE(saved->freezeFrames[0].capturedImageData);
    EXPECT_FALSE(view->controller().isModalPresented());
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(PreviewView, TheCheckedBadgeClearsTheChecksAndAnEmptyListHasNoSelectMenu)
{
    showView();
    auto* badge = view->findChild<QLabel*>("previewCheckedBadge");
    auto* clear = view->findChild<QToolButton*>("previewClearChecks");
    auto* divider = view->findChild<QWidget*>("previewCheckedDivider");
    auto* selectMenu = view->findChild<QToolButton*>("previewSelectMenu");
    ASSERT_TRUE(badge && clear && divider && selectMenu);
    EXPECT_TRUE(badge->isHidden());
    EXPECT_TRUE(clear->isHidden());
    EXPECT_TRUE(divider->isHidden());
    EXPECT_FALSE(selectMenu->isHidden());
    view->controller().setCheckedItemIds({list.items[0].id, list.items[2].id});
    EXPECT_FALSE(badge->isHidden());
    EXPECT_FALSE(clear->isHidden());
    EXPECT_FALSE(divider->isHidden());
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_TRUE(view->controller().checkedItemIds().isEmpty());
    EXPECT_TRUE(badge->isHidden());
    EXPECT_TRUE(clear->isHidden());

    view.reset();
    inputs.list.items.clear();
    showView();
    EXPECT_TRUE(view->findChild<QToolButton*>("previewSelectMenu")->isHidden());
}

TEST_F(PreviewView, TheHeaderHasTheHelpButtonAndBothShortcutsButtonsShareOneFlag)
{
    presenters.makeHelpButton = [](QWidget* parent) {
        auto* help = new QPushButton(QStringLiteral("?"), parent);
        help->setObjectName(QStringLiteral("testHelpButton"));
        return help;
    };
    showView();
    auto* help = view->findChild<QPushButton*>("testHelpButton");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    QuillmereKeyboardShortcutsButton* header = view->headerShortcutsButton();
    QuillmereKeyboardShortcutsButton* modeRow = view->modeRowShortcutsButton();
    ASSERT_TRUE(header && modeRow);
    EXPECT_TRUE(modeRow->isVisible());
    DazudadurePreviewController& c = view->controller();

    QTest::mouseClick(modeRow, Qt::LeftButton);
    EXPECT_TRUE(c.showingShortcutsHelp());
    EXPECT_TRUE(modeRow->isPresented());
    EXPECT_FALSE(header->isPresented()) << "one popover, under the button pressed";
    modeRow->setPresented(false); // the popover closed itself
    EXPECT_FALSE(c.showingShortcutsHelp());

    // The "?" key opens the header's.
    c.setShowingShortcutsHelp(true);
    EXPECT_TRUE(header->isPresented());
    EXPECT_FALSE(modeRow->isPresented());
    c.setShowingShortcutsHelp(false);
    EXPECT_FALSE(header->isPresented());
}

// The preferences button over the video presses the given one, which is no longer in the
// accessibility tree as a hidden twin of the header's.
TEST_F(PreviewView, ThePreferencesButtonOverTheVideoLeavesNoHiddenTwin)
{
    const QString name = localizedAppString(QStringLiteral("preferences.open.help"));
    int opened = 0;
    QList<QPointer<QToolButton>> given;
    presenters.makePreferencesButton = [&](QWidget* parent, bool) {
        auto* button = new QToolButton(parent);
        button->setToolTip(name);
        button->setAccessibleName(name);
        QObject::connect(button, &QToolButton::clicked, button, [&] { ++opened; });
        given.append(button);
        return button;
    };
    showView();
    ASSERT_EQ(given.size(), 2); // the header's and the one over the video
    struct Found {
        int visible = 0;
        int hidden = 0;
    } found;
    const std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node,
                                                                     int depth) {
        if (!node || depth > 40)
            return;
        if (node->role() == QAccessible::Button && node->text(QAccessible::Name) == name)
            ++(node->state().invisible ? found.hidden : found.visible);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(view.get()), 0);
    EXPECT_EQ(found.hidden, 0);
    auto* shown = view->findChild<QToolButton*>(QStringLiteral("previewPreferences"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(shown)->text(QAccessible::Name), name);
    shown->click();
    EXPECT_EQ(opened, 1);
    view.reset();
    EXPECT_TRUE(given[1].isNull()) << "it goes with the view";
}

TEST(PreviewTimelineEditor, ThePlayheadTickIsDrawnUnderTheHandles)
{
    TimelineEditor editor;
    editor.resize(600, 52);
    editor.setBounds({0, 10000});
    editor.setZoomedBounds({0, 10000});
    editor.setRange(2000, 8000);
    editor.setPlaying(true);
    const auto picture = [&editor](double currentMs) {
        editor.setCurrentMs(currentMs);
        return editor.grab().toImage();
    };
    const QImage away = picture(5000);
    const QImage atStart = picture(2000);
    const QImage none = picture(-1e9); // clamped to the left edge, far from both checks below
    // The tick shows on the bare range...
    const QPoint middle(int(std::lround(editor.geometry().w * 0.5)), 26);
    EXPECT_NE(away.pixel(middle), none.pixel(middle));
    // ...and the start handle's grip covers it.
    const QRect grip = editor.handleGroupRect(true).toAlignedRect().intersected(away.rect());
    ASSERT_FALSE(grip.isEmpty());
    int differing = 0;
    for (int y = grip.top(); y <= grip.bottom(); ++y)
        for (int x = grip.left(); x <= grip.right(); ++x)
            if (atStart.pixel(x, y) != away.pixel(x, y))
                ++differing;
    EXPECT_EQ(differing, 0);
}

TEST(PreviewOverlayFades, TheFreezeAndTheBadgeFadeInAndOut)
{
    PreviewVideoOverlay overlay;
    overlay.resize(640, 360);
    FreezeFrameEvent freeze;
    freeze.id = QUuid::createUuid();
    freeze.durationMs = 1000;

    overlay.setFreeze(freeze);
    EXPECT_TRUE(overlay.holdsFreeze());
    EXPECT_EQ(overlay.freezeOpacity(), 0.0);
    overlay.freezeFade().setCurrentTime(75);
    EXPECT_GT(overlay.freezeOpacity(), 0.0);
    EXPECT_LT(overlay.freezeOpacity(), 0.5) << "ease-in: slow at first";
    overlay.freezeFade().setCurrentTime(150);
    EXPECT_DOUBLE_EQ(overlay.freezeOpacity(), 1.0);
    overlay.setFreeze(freeze); // the same freeze again changes nothing
    EXPECT_EQ(overlay.freezeFade().state(), QAbstractAnimation::Stopped);

    overlay.setFreeze(std::nullopt);
    EXPECT_FALSE(overlay.holdsFreeze());
    ASSERT_TRUE(overlay.drawnFreeze()) << "still drawn while it fades";
    EXPECT_EQ(overlay.freezeFade().duration(), 200);
    overlay.freezeFade().setCurrentTime(100);
    EXPECT_GT(overlay.freezeOpacity(), 0.0);
    EXPECT_LT(overlay.freezeOpacity(), 0.5) << "ease-out: fast at first";
    overlay.freezeFade().setCurrentTime(200);
    EXPECT_EQ(overlay.freezeOpacity(), 0.0);
    EXPECT_FALSE(overlay.drawnFreeze());

    // A freeze coming back while it fades out fades in from where it stands.
    overlay.setFreeze(freeze);
    overlay.freezeFade().setCurrentTime(150);
    overlay.setFreeze(std::nullopt);
    overlay.freezeFade().setCurrentTime(50);
    const double fading = overlay.freezeOpacity();
    overlay.setFreeze(freeze);
    EXPECT_EQ(overlay.freezeFade().startValue().toDouble(), fading);
    EXPECT_TRUE(overlay.drawnFreeze());

    overlay.setReplayBadgeVisible(true);
    EXPECT_TRUE(overlay.isReplayBadgeVisible());
    overlay.badgeFade().setCurrentTime(150);
    EXPECT_DOUBLE_EQ(overlay.badgeOpacity(), 1.0);
    overlay.setReplayBadgeVisible(false);
    EXPECT_EQ(overlay.badgeFade().duration(), 200);
    overlay.badgeFade().setCurrentTime(200);
    EXPECT_EQ(overlay.badgeOpacity(), 0.0);
}

TEST_F(PreviewView, ASlideIsShownIn16By9)
{
    ProductionItem card;
    card.id = QUuid::createUuid();
    card.kind = ProductionItemKind::titleCard;
    card.position = 99;
    inputs.list.items.append(card);
    inputs.initialItemId = card.id;
    showView();
    QWidget* box = view->findChild<QWidget*>("previewSlideBox");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(view->videoStack()->currentWidget(), box);
    const QWidget* slide = box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).value(0);
    ASSERT_NE(slide, nullptr);
    EXPECT_NEAR(double(slide->width()) / slide->height(), 16.0 / 9.0, 0.02);
    EXPECT_TRUE(slide->width() == box->width() || slide->height() == box->height());
}

TEST_F(PreviewView, TheRangeEditorTrimsAndCommitsOnRelease)
{
    extraCallbacks.clear();
    DazudadurePreviewView& v = showView();
    TimelineEditor* editor = v.timelineEditor();
    ASSERT_TRUE(editor->isVisible());
    const QPointF startHandle = editor->handleGroupRect(true).center();
    QTest::mousePress(editor, Qt::LeftButton, {}, startHandle.toPoint());
    QTest::mouseMove(editor, (startHandle + QPointF(40, 0)).toPoint());
    EXPECT_TRUE(editor->isDraggingStart());
    QTest::mouseRelease(editor, Qt::LeftButton, {}, (startHandle + QPointF(40, 0)).toPoint());
    EXPECT_GT(v.controller().currentStartMs(), 0);
}

// --- Real players on generated videos -------------------------------------------------------

class PreviewRealPlayers : public PreviewView {
protected:
    void SetUp() override
    {
        PreviewView::SetUp();
        TestVideoSpec spec;
        spec.durationSeconds = 6.0;
        spec.fps = 25.0;
        videoPath = TestVideos::path(spec);
        ASSERT_FALSE(videoPath.isEmpty());
        services.playerFactory = &realPlayers;
        services.fileExists = {};
        services.loadDurationSeconds = {};
        state->setProductionMediaResolvedPaths({});
        inputs.mediaItems.first().videoPath = QUrl::fromLocalFile(videoPath);
    }

    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }

    // The counter of the frame shown, read in the picture's stored orientation (a quarter-turned
    // video is shown upright).
    int shownFrame() const
    {
        MediaPlayer* player = preview->player() ? preview->player()->mediaPlayer() : nullptr;
        if (!player)
            return -1;
        const QImage image = player->videoFrameImage();
        for (const int turn : {0, 90, 270}) {
            const int frame =
                TestVideos::frameNumberInImage(image.transformed(QTransform().rotate(turn)));
            if (frame >= 0)
                return frame;
        }
        return -1;
    }

    MediaAppStatePlayerFactory realPlayers;
    QString videoPath;
};

TEST_F(PreviewRealPlayers, AClipOpensOnItsInPointFrameAndOneVideoKeepsItsPlayer)
{
    inputs.initialItemId = list.items[1].id; // in at 1 s: frame 25
    openPreview();
    ASSERT_NE(preview->player(), nullptr);
    ASSERT_TRUE(waitFor([&] { return shownFrame() == 25; })) << shownFrame();
    AppStatePlayer* first = preview->player();
    preview->setSelectedItemIds({list.items[2].id});
    ASSERT_TRUE(waitFor([&] { return shownFrame() == 50; })) << shownFrame();
    EXPECT_EQ(preview->player(), first);
}

TEST_F(PreviewRealPlayers, PlaybackPausesNearTheEndOfTheTimeline)
{
    openPreview(); // the first clip: 0 ... 3 s of a 6 s video
    ASSERT_TRUE(waitFor([&] { return preview->timelineUpperBoundMs() == 6000; }));
    preview->setPlaybackMode(PreviewPlaybackMode::full);
    preview->handleTimelineScrub(5500);
    ASSERT_TRUE(waitFor([&] { return std::fabs(preview->player()->currentTimeSeconds() - 5.5) < 0.05; }));
    preview->togglePlayPause();
    ASSERT_TRUE(waitFor([&] { return preview->player()->rate() == 0; }));
    EXPECT_GE(preview->player()->currentTimeSeconds(), 5.8);
    EXPECT_EQ(preview->speedMode(), PreviewSpeedMode::normal());
}

TEST_F(PreviewRealPlayers, InClipModeAClipStopsAtItsOutPointAndPlaysAgainFromItsIn)
{
    inputs.list.items[1].overrideOutMs = 1600; // 1 s ... 1.6 s
    inputs.initialItemId = list.items[1].id;
    openPreview();
    ASSERT_TRUE(waitFor([&] { return !preview->isAwaitingLength() && shownFrame() == 25; }));
    preview->togglePlayPause();
    ASSERT_TRUE(waitFor([&] { return preview->isPlaying(); }));
    ASSERT_TRUE(waitFor([&] { return !preview->isPlaying(); }));
    EXPECT_NEAR(preview->player()->currentTimeSeconds(), 1.6, 0.15);
    EXPECT_EQ(preview->speedMode(), PreviewSpeedMode::normal());
    preview->togglePlayPause();
    ASSERT_TRUE(waitFor([&] {
        const double now = preview->player()->currentTimeSeconds();
        return preview->isPlaying() && now >= 1.0 && now < 1.5;
    }));
    ASSERT_TRUE(waitFor([&] { return !preview->isPlaying(); }));
    EXPECT_NEAR(preview->player()->currentTimeSeconds(), 1.6, 0.15);
}

TEST_F(PreviewRealPlayers, OutRightAfterOpeningWritesNoOtherRange)
{
    inputs.initialItemId = list.items[3].id; // 3 s ... 6 s
    openPreview();
    EXPECT_DOUBLE_EQ(preview->currentStartMs(), 3000);
    EXPECT_DOUBLE_EQ(preview->currentEndMs(), 6000);
    preview->setOutPointAtPlayhead();
    ASSERT_TRUE(waitFor([&] { return !preview->isAwaitingLength(); }));
    for (const PreviewCalls::Times& times : calls.times)
        EXPECT_EQ(times.inMs, 3000); // nothing but an out point of this clip
    EXPECT_DOUBLE_EQ(preview->currentStartMs(), 3000);
}

TEST_F(PreviewRealPlayers, RelinkingAMissingVideoReloadsIt)
{
    const QString gone = QDir(root).filePath("movido/Partido.mp4");
    inputs.mediaItems.first().videoPath = QUrl::fromLocalFile(gone);
    openPreview();
    ASSERT_TRUE(preview->videoLoadIssue());
    EXPECT_EQ(preview->videoLoadIssue()->originalPath, gone);
    MediaIdTextMap resolved;
    resolved.insert(media.id.toString(QUuid::WithoutBraces).toUpper(), videoPath);
    state->setProductionMediaResolvedPaths(resolved);
    QCoreApplication::processEvents();
    EXPECT_FALSE(preview->videoLoadIssue());
    ASSERT_TRUE(waitFor([&] { return shownFrame() == 0; })) << shownFrame();
}

TEST_F(PreviewRealPlayers, AnOutsideClipComesBackWhenItsFileIsThere)
{
    const QString outside = QDir(root).filePath("fuera/Jugada.mp4");
    inputs.list.items.first().markId.reset();
    inputs.list.items.first().externalVideoURL = QUrl::fromLocalFile(outside);
    inputs.list.items.first().overrideInMs = 2000;
    openPreview();
    ASSERT_TRUE(preview->videoLoadIssue());
    QDir().mkpath(QFileInfo(outside).path());
    ASSERT_TRUE(QFile::copy(videoPath, outside));
    state->setProductionVideoResolutionRevision(state->productionVideoResolutionRevision() + 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(preview->videoLoadIssue());
    ASSERT_TRUE(waitFor([&] { return shownFrame() == 50; })) << shownFrame();
    EXPECT_DOUBLE_EQ(preview->timelineUpperBoundMs(), 7000); // 6 s long, 1 s past its out
}

// Stored shapes coaches' files come in. Each case opens clip 1 (in at 1 s) and then clip 2 (in at
// 2 s) and reads the frame counter of what the player shows.
struct PreviewMediaShape {
    const char* name;
    std::function<QString()> make; // the file, made once
    int frameAtOneSecond;
    int frameAtTwoSeconds;
};

static QList<PreviewMediaShape> previewMediaShapes()
{
    const auto sized = [](int width, int height, int rotation = 0) {
        return [=] {
            TestVideoSpec spec;
            spec.width = width;
            spec.height = height;
            spec.durationSeconds = 4.0;
            spec.rotationDegrees = rotation;
            return TestVideos::path(spec);
        };
    };
    const auto withSound = [] {
        TestVideoSpec spec;
        spec.durationSeconds = 4.0;
        spec.withAudio = true;
        return TestVideos::path(spec);
    };
    return {
        {"568 wide", sized(568, 320), 25, 50},
        {"854 wide", sized(854, 480), 25, 50},
        {"1080 wide", sized(1080, 608), 25, 50},
        {"a quarter turn", sized(320, 240, 90), 25, 50},
        // A transport stream's clock starts near 1.4 s; the clip's times count from its start.
        {"transport stream",
         [=] {
             return TestVideos::derived(QStringLiteral("preview-shape-mute.ts"), sized(320, 240)(),
                                        {QStringLiteral("-c"), QStringLiteral("copy"),
                                         QStringLiteral("-f"), QStringLiteral("mpegts")});
         },
         25, 50},
        // 25 frames a second for the first second, 12.5 after: frames closer than the average.
        {"variable frame rate",
         [=] {
             return TestVideos::derived(
                 QStringLiteral("preview-shape-vfr.mp4"), sized(320, 240)(),
                 {QStringLiteral("-vf"),
                  QStringLiteral("setpts='if(lt(N,25),N/25,1+(N-25)/12.5)/TB'"),
                  QStringLiteral("-fps_mode"), QStringLiteral("vfr"), QStringLiteral("-c:v"),
                  QStringLiteral("libx264"), QStringLiteral("-preset"),
                  QStringLiteral("ultrafast"), QStringLiteral("-g"), QStringLiteral("12"),
                  QStringLiteral("-bf"), QStringLiteral("0")});
         },
         25, 37},
        // The sound starts half a second before the first picture.
        {"sound before picture",
         [=] {
             const QString source = withSound();
             return TestVideos::derived(
                 QStringLiteral("preview-shape-late-picture.mp4"), source,
                 {QStringLiteral("-itsoffset"), QStringLiteral("0.5"), QStringLiteral("-i"), source,
                  QStringLiteral("-map"), QStringLiteral("1:v"), QStringLiteral("-map"),
                  QStringLiteral("0:a"), QStringLiteral("-c"), QStringLiteral("copy")});
         },
         12, 37},
    };
}

TEST_F(PreviewRealPlayers, StoredShapesOpenOnTheirInPointFrames)
{
    for (const PreviewMediaShape& shape : previewMediaShapes()) {
        SCOPED_TRACE(shape.name);
        const QString file = shape.make();
        ASSERT_FALSE(file.isEmpty());
        inputs.mediaItems.first().videoPath = QUrl::fromLocalFile(file);
        inputs.initialItemId = list.items[1].id;
        openPreview();
        ASSERT_NE(preview->player(), nullptr);
        EXPECT_TRUE(waitFor([&] { return shownFrame() == shape.frameAtOneSecond; }, 5000))
            << shownFrame();
        EXPECT_TRUE(waitFor([&] { return preview->timelineUpperBoundMs() >= 3900; }))
            << preview->timelineUpperBoundMs();
        preview->setSelectedItemIds({list.items[2].id});
        EXPECT_TRUE(waitFor([&] { return shownFrame() == shape.frameAtTwoSeconds; }, 5000))
            << shownFrame();
        EXPECT_FALSE(preview->videoLoadIssue());
        preview.reset();
    }
}

// --- On a real display: the player drawn in the preview ---------------------------------------

// Saves what the window shows when QM_SCREENSHOT_DIR names a folder (for a person to look at).
static void saveShot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        widget.grab().save(QDir(folder).filePath(name + ".png"));
}

class PreviewScreensDisplay : public PreviewRealPlayers {
protected:
    DazudadurePreviewView& showRealView()
    {
        return showView();
    }
};

TEST_F(PreviewScreensDisplay, APlayingClipIsDrawnUnderItsControls)
{
    QM_REQUIRE_REAL_DISPLAY();
    inputs.initialItemId = list.items[1].id;
    DazudadurePreviewView& v = showRealView();
    ASSERT_NE(v.playerSurface(), nullptr);
    DazudadurePreviewController& c = v.controller();
    ASSERT_TRUE(waitFor([&] { return c.player() && c.player()->currentItemStatus() ==
                                                      AppStatePlayer::ItemStatus::readyToPlay; }));
    c.togglePlayPause();
    ASSERT_TRUE(waitFor([&] { return c.currentVideoTime() > 1.5; }));
    EXPECT_TRUE(v.controlsPanel()->isVisible());
    EXPECT_FALSE(v.playerSurface()->grabFramebuffer().isNull());
    saveShot(v, "preview-playing");
    c.pausePlayback();
}

TEST_F(PreviewScreensDisplay, AShortClipDrawsNarrowHandles)
{
    QM_REQUIRE_REAL_DISPLAY();
    DazudadurePreviewView& v = showRealView();
    DazudadurePreviewController& c = v.controller();
    ASSERT_TRUE(waitFor([&] { return c.timelineUpperBoundMs() > 0; }));
    c.handleTrimEndChanged(c.currentStartMs() + 500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(v.timelineEditor()->geometry().close);
    saveShot(v, "preview-narrow-handles");
}

TEST_F(PreviewScreensDisplay, AMissingVideoShowsThePanel)
{
    QM_REQUIRE_REAL_DISPLAY();
    inputs.mediaItems.first().videoPath = QUrl::fromLocalFile(QDir(root).filePath("no/Partido.mp4"));
    DazudadurePreviewView& v = showRealView();
    EXPECT_EQ(v.videoStack()->currentWidget(), v.issuePanel());
    saveShot(v, "preview-missing-video");
}

TEST_F(PreviewScreensDisplay, TheEditSheetOpensOverThePreview)
{
    QM_REQUIRE_REAL_DISPLAY();
    DazudadurePreviewView& v = showRealView();
    v.controller().openEditItemCategory();
    QCoreApplication::processEvents();
    ASSERT_NE(v.editSheet(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v.editSheet()));
    saveShot(*v.editSheet(), "preview-edit-sheet");
    saveShot(v, "preview-with-sheet");
}

// The list bar's buttons are never squeezed under their size (their titles cut, the menu's arrow
// over the last letters): in either language, at any window and split width, a button too wide
// for the bar shows its symbol alone.
TEST_F(PreviewView, TheListBarsButtonsAreNeverSqueezed)
{
    QuillmereLanguageSettings& language = QuillmereLanguageSettings::shared();
    const QuillmereLanguagePreference before = language.preference();
    for (const QuillmereLanguagePreference preference :
         {QuillmereLanguagePreference::spanish, QuillmereLanguagePreference::english}) {
        language.setPreference(preference);
        view.reset();
        DazudadurePreviewView& v = showView();
        auto* bar = v.findChild<QWidget*>(QStringLiteral("previewListBar"));
        ASSERT_TRUE(bar);
        for (const double split : {0.5, 0.65, 0.78}) {
            for (const int width : {1100, 1280, 1600, 1920}) {
                v.resize(width, 800);
                v.controller().dragSplit(1.0, split - v.controller().splitWidth(),
                                         v.controller().splitWidth());
                QCoreApplication::processEvents();
                v.resize(width + 1, 800); // lays the split out again at the new fraction
                QCoreApplication::processEvents();
                int shownWithTitle = 0;
                for (QToolButton* button : bar->findChildren<QToolButton*>()) {
                    if (!button->isVisible())
                        continue;
                    SCOPED_TRACE(button->objectName().toStdString() + " at " +
                                 std::to_string(width) + " split " + std::to_string(split));
                    EXPECT_GE(button->width(), button->sizeHint().width());
                    EXPECT_LE(button->geometry().right(), bar->width());
                    if (button->toolButtonStyle() != Qt::ToolButtonIconOnly &&
                        !button->text().isEmpty())
                        ++shownWithTitle;
                }
                // A wide pane keeps every title.
                if (bar->width() >= 600)
                    EXPECT_EQ(shownWithTitle, 4) << width << " " << split;
            }
        }
    }
    language.setPreference(before);
}

// A screen reader names each of the preview's icon buttons for what it does, in the interface's
// language.
TEST_F(PreviewView, IconButtonsAreNamedForWhatTheyDoInEitherLanguage)
{
    QuillmereLanguageSettings& language = QuillmereLanguageSettings::shared();
    const QuillmereLanguagePreference before = language.preference();
    struct Row {
        const char* objectName;
        const char* key;
    };
    const Row rows[] = {
        {"previewPreviousClip", "production.clip.anterior"},
        {"previewNextClip", "production.clip.siguiente"},
        {"previewPlayPause", "production.reproducir.k.espacio"},
        {"previewMute", "production.activar.sonido"},
        {"previewDeleteButton", "production.eliminar.clip.2"},
        {"previewClearChecks", "production.desmarcar"},
    };
    for (const QuillmereLanguagePreference preference :
         {QuillmereLanguagePreference::spanish, QuillmereLanguagePreference::english}) {
        language.setPreference(preference);
        view.reset();
        DazudadurePreviewView& v = showView();
        for (const Row& row : rows) {
            SCOPED_TRACE(row.objectName);
            auto* button = v.findChild<QToolButton*>(QString::fromLatin1(row.objectName));
            ASSERT_TRUE(button);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            ASSERT_TRUE(accessible);
            EXPECT_EQ(accessible->text(QAccessible::Name),
                      localizedAppString(QString::fromLatin1(row.key)));
        }
        // Names follow the state: pause while playing, silence while sound is on.
        v.controller().togglePlayPause();
        v.controller().toggleMute();
        QCoreApplication::processEvents();
        EXPECT_EQ(v.findChild<QToolButton*>(QStringLiteral("previewPlayPause"))->accessibleName(),
                  localizedAppString(QStringLiteral("production.pausar.k.espacio")));
        EXPECT_EQ(v.findChild<QToolButton*>(QStringLiteral("previewMute"))->accessibleName(),
                  localizedAppString(QStringLiteral("production.silenciar")));
        v.controller().toggleMute();
        // No button of the controls or the list bar is left without a name.
        for (const char* area : {"previewControlsPanel", "previewListBar"})
            for (QToolButton* button :
                 v.findChild<QWidget*>(QString::fromLatin1(area))->findChildren<QToolButton*>()) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
                EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
                    << button->objectName().toStdString();
            }
    }
    language.setPreference(before);
}
