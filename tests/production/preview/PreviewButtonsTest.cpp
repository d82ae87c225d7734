// The preview's buttons: the checked badge and the select menu, the header's help and shortcuts
// buttons, the preferences button over the video, the list bar's buttons at any width, and the
// names a screen reader reads for the icon buttons.

#include "PreviewTestSupport.h"

#include "platform/Localization.h"
#include "ui/KeyboardShortcutsPanel.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <string>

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
                if (bar->width() >= 600) {
                    EXPECT_EQ(shownWithTitle, 4) << width << " " << split;
                }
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
