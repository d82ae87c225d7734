// The preview as a widget: its window's keys, the missing-video panel, a slide, the range
// editor, the timeline's playhead tick and the overlay's fades.

#include "PreviewTestSupport.h"

#include "export/ClipVideoLoadIssue.h"
#include "production/preview/PreviewVideoOverlay.h"
#include "production/preview/TimelineEditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <cmath>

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
