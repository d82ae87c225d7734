#include "court/CourtPistaKeyboardMonitorView.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A window with a key counter that takes the focus, and optionally a text field.
class KeyWindow : public QWidget {
public:
    KeyWindow()
    {
        auto* layout = new QVBoxLayout(this);
        field = new QLineEdit(this);
        layout->addWidget(field);
        setFocusPolicy(Qt::StrongFocus);
        resize(200, 100);
    }
    void showAndFocus()
    {
        show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(this));
        activateWindow();
        setFocus();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(windowHandle(), key, modifiers);
    }
    void keyPressEvent(QKeyEvent* event) override { received.append(event->key()); }

    QLineEdit* field;
    QList<int> received;
};

class KeyboardMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        monitor = CourtPistaKeyboardShortcutsHook::attach(
            &court, [this](QKeyEvent& event, QWidget* window) {
                seen.append(event.key());
                if (CourtPistaKeyboardMonitorView::isTextInputFirstResponder(window))
                    return false;
                return event.key() == Qt::Key_L;
            });
        court.showAndFocus();
        other.showAndFocus();
    }

    KeyWindow court;
    KeyWindow other;
    CourtPistaKeyboardMonitorView* monitor = nullptr;
    QList<int> seen;
};

TEST_F(KeyboardMonitorTest, ConsumesOnlyWhatTheHandlerTakesInItsWindow)
{
    ASSERT_TRUE(monitor->hasMonitor());
    court.setFocus();
    court.press(Qt::Key_L);
    court.press(Qt::Key_K);
    EXPECT_EQ(seen, (QList<int>{Qt::Key_L, Qt::Key_K}));
    EXPECT_EQ(court.received, QList<int>{Qt::Key_K});
}

TEST_F(KeyboardMonitorTest, OtherWindowsAreUntouched)
{
    other.setFocus();
    other.press(Qt::Key_L);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(other.received, QList<int>{Qt::Key_L});
}

TEST_F(KeyboardMonitorTest, TypingInATextFieldIsNotTakenAsAShortcut)
{
    court.field->setFocus();
    court.press(Qt::Key_L);
    EXPECT_EQ(court.field->text(), "l");
    EXPECT_EQ(seen, QList<int>{Qt::Key_L});
}

TEST_F(KeyboardMonitorTest, LeavingTheWindowRemovesTheMonitorAndComingBackInstallsIt)
{
    monitor->setParent(nullptr);
    EXPECT_FALSE(monitor->hasMonitor());
    court.setFocus();
    court.press(Qt::Key_L);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(court.received, QList<int>{Qt::Key_L});

    monitor->setParent(&other);
    EXPECT_TRUE(monitor->hasMonitor());
    EXPECT_EQ(monitor->monitoredWindow(), &other);
    other.setFocus();
    other.press(Qt::Key_L);
    EXPECT_EQ(seen, QList<int>{Qt::Key_L});
    EXPECT_TRUE(other.received.isEmpty());
    delete monitor;
    other.press(Qt::Key_L);
    EXPECT_EQ(other.received, QList<int>{Qt::Key_L});
}

TEST(CourtPistaKeyboardPredicates, FrameStepKeys)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool frameStep;
    } rows[] = {
        {Qt::Key_N, Qt::NoModifier, "n", true},
        {Qt::Key_N, Qt::ShiftModifier, "N", true},
        {Qt::Key_M, Qt::NoModifier, "m", true},
        {Qt::Key_M, Qt::AltModifier, QString::fromUtf8("\u00B5"), true},
        {Qt::Key_J, Qt::NoModifier, "j", false},
        {Qt::Key_L, Qt::ShiftModifier, "L", false},
    };
    for (const auto& row : rows) {
        QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers, row.text);
        EXPECT_EQ(CourtPistaKeyboardMonitorView::isFrameStepKey(event), row.frameStep)
            << row.text.toStdString();
    }
}

TEST(CourtPistaKeyboardPredicates, CourtWindowIsMatchedByIdentity)
{
    QWidget court;
    QWidget lookalike;
    EXPECT_TRUE(CourtPistaKeyboardMonitorView::isInCourtShotChartWindow(&court, &court));
    EXPECT_FALSE(CourtPistaKeyboardMonitorView::isInCourtShotChartWindow(&lookalike, &court));
    EXPECT_FALSE(CourtPistaKeyboardMonitorView::isInCourtShotChartWindow(nullptr, &court));
    EXPECT_FALSE(CourtPistaKeyboardMonitorView::isInCourtShotChartWindow(&court, nullptr));
    EXPECT_FALSE(CourtPistaKeyboardMonitorView::isTextInputFirstResponder(nullptr));
}

} // namespace
