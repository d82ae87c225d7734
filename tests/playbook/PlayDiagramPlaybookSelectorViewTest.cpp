#include "playbook/PlayDiagramPlaybookSelectorView.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

PlaybookSummary summaryOf(const QString& name, qint64 playCount)
{
    PlaybookSummary summary;
    summary.id = QUuid::createUuid();
    summary.name = name;
    summary.playCount = playCount;
    return summary;
}

QString references(qint64 count)
{
    return localizedAppFormat(QStringLiteral("diagram.n.referencias.fmt"), {count});
}

// The selector over fields held by the test, recording every callback.
struct SelectorFixture {
    QList<PlaybookSummary> summaries = {summaryOf(QStringLiteral("Ataque"), 3),
                                        summaryOf(QStringLiteral("Rival"), 0),
                                        summaryOf(QStringLiteral("Zona"), 12)};
    QStringList calls;
    std::unique_ptr<PlayDiagramPlaybookSelectorView> view;

    PlayDiagramPlaybookSelectorFields fields(std::optional<QUuid> selected,
                                             const QString& fallback = QString())
    {
        PlayDiagramPlaybookSelectorFields f;
        f.summaries = summaries;
        f.selectedPlaybookId = selected;
        f.fallbackName = fallback;
        f.onSelect = [this](const QUuid& id) { calls.append(QStringLiteral("select ") + nameOf(id)); };
        f.onCreate = [this] { calls.append(QStringLiteral("create")); };
        f.onDelete = [this](const PlaybookSummary& s) { calls.append(QStringLiteral("delete ") + s.name); };
        f.emptyStateMessage = QStringLiteral("Sin playbooks todavía.");
        return f;
    }

    PlayDiagramPlaybookSelectorView& make(std::optional<QUuid> selected,
                                          const QString& fallback = QString())
    {
        view = std::make_unique<PlayDiagramPlaybookSelectorView>(fields(selected, fallback));
        view->resize(240, view->sizeHint().height());
        view->show();
        QCoreApplication::processEvents();
        return *view;
    }

    QString nameOf(const QUuid& id) const
    {
        for (const PlaybookSummary& s : summaries) {
            if (s.id == id)
                return s.name;
        }
        return QStringLiteral("?");
    }

    QList<bool> checkmarks() const
    {
        QList<bool> marks;
        for (QAction* entry : view->entryActions())
            marks.append(view->entryShowsCheckmark(entry));
        return marks;
    }
};

} // namespace

// The label, the check marks and the delete entry follow the selected id: a summary's name and
// count, or the fallback name alone when no summary has the id.
TEST(PlayDiagramPlaybookSelectorViewTest, TheLabelAndTheMenuFollowTheSelectedPlaybook)
{
    struct Case {
        const char* name;
        int selectedIndex; // -1: none; 9: an id no summary has
        QString fallback;
        QString title;
        std::optional<qint64> count;
        QList<bool> checks;
    };
    const QList<Case> cases = {
        {"second", 1, QStringLiteral("Otro"), QStringLiteral("Rival"), 0, {false, true, false}},
        {"third", 2, QString(), QStringLiteral("Zona"), 12, {false, false, true}},
        {"none", -1, QStringLiteral("Abierto"), QStringLiteral("Abierto"), std::nullopt,
         {false, false, false}},
        {"unknown id", 9, QStringLiteral("Abierto"), QStringLiteral("Abierto"), std::nullopt,
         {false, false, false}},
        {"unknown id, empty fallback", 9, QString(), QString(), std::nullopt,
         {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectorFixture f;
        std::optional<QUuid> selected;
        if (c.selectedIndex == 9)
            selected = QUuid::createUuid();
        else if (c.selectedIndex >= 0)
            selected = f.summaries[c.selectedIndex].id;
        PlayDiagramPlaybookSelectorView& view = f.make(selected, c.fallback);

        EXPECT_EQ(view.heading()->text(), localizedAppString("diagram.playbook"));
        EXPECT_FALSE(view.emptyStateLabel()->isVisible());
        EXPECT_TRUE(view.menuButton()->isVisible());
        EXPECT_EQ(view.menuTitleLabel()->text(), c.title);
        EXPECT_EQ(view.menuCountLabel()->isVisible(), c.count.has_value());
        EXPECT_EQ(view.menuCountLabel()->text(), c.count ? references(*c.count) : QString());
        ASSERT_EQ(view.entryActions().size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(view.entryActions()[i]->text(), f.summaries[i].name);
        EXPECT_EQ(f.checkmarks(), c.checks);
        EXPECT_EQ(view.deleteAction() != nullptr, c.count.has_value());
        ASSERT_NE(view.createAction(), nullptr);
        // Divider, delete, divider, new: the last entry is always the new playbook.
        EXPECT_EQ(view.menu()->actions().last(), view.createAction());
        EXPECT_EQ(view.menu()->actions().size(), c.count ? 7 : 5);
    }
}

// Every entry reports its own id, the current one too; delete names the current playbook and
// new asks for one; the selector itself confirms nothing.
TEST(PlayDiagramPlaybookSelectorViewTest, EveryChoiceLeavesThroughItsCallback)
{
    SelectorFixture f;
    PlayDiagramPlaybookSelectorView& view = f.make(f.summaries[0].id);
    view.entryActions()[0]->trigger();
    view.entryActions()[2]->trigger();
    view.deleteAction()->trigger();
    view.createAction()->trigger();
    EXPECT_EQ(f.calls, (QStringList{"select Ataque", "select Zona", "delete Ataque", "create"}));
    EXPECT_EQ(view.menu()->isVisible(), false);
}

// Clicking the label opens the menu, and a click on an entry's row chooses it.
TEST(PlayDiagramPlaybookSelectorViewTest, AClickOnAnEntryOfTheOpenMenuChoosesIt)
{
    SelectorFixture f;
    PlayDiagramPlaybookSelectorView& view = f.make(f.summaries[0].id);
    QTest::mouseClick(view.menuButton(), Qt::LeftButton);
    QMenu* menu = view.menu();
    ASSERT_TRUE(menu->isVisible());
    const QRect row = menu->actionGeometry(view.entryActions()[1]);
    QTest::mouseMove(menu, row.center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, row.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(f.calls, QStringList{"select Rival"});
    EXPECT_FALSE(menu->isVisible());
}

// The keyboard reaches the entries too: arrows move through them, Return chooses.
TEST(PlayDiagramPlaybookSelectorViewTest, TheKeyboardChoosesAnEntryOfTheOpenMenu)
{
    SelectorFixture f;
    PlayDiagramPlaybookSelectorView& view = f.make(f.summaries[0].id);
    QTest::mouseClick(view.menuButton(), Qt::LeftButton);
    QMenu* menu = view.menu();
    ASSERT_TRUE(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), view.entryActions()[1]);
    QTest::keyClick(menu, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.calls, QStringList{"select Rival"});
}

// Two playbooks of one name are both listed; only the selected one is checked and deletable.
TEST(PlayDiagramPlaybookSelectorViewTest, PlaybooksOfOneNameAreToldApartByTheirIds)
{
    SelectorFixture f;
    f.summaries = {summaryOf(QStringLiteral("Ataque"), 1), summaryOf(QStringLiteral("Ataque"), 4)};
    PlayDiagramPlaybookSelectorView& view = f.make(f.summaries[1].id);
    EXPECT_EQ(f.checkmarks(), (QList<bool>{false, true}));
    EXPECT_EQ(view.menuCountLabel()->text(), references(4));
    view.deleteAction()->trigger();
    ASSERT_EQ(f.calls.size(), 1);
    EXPECT_EQ(f.calls[0], QStringLiteral("delete Ataque"));
    EXPECT_EQ(view.selectedSummary()->id, f.summaries[1].id);
}

// Without playbooks: the heading, the host's message and the new-playbook button, no menu,
// whatever the selected id.
TEST(PlayDiagramPlaybookSelectorViewTest, WithoutPlaybooksTheMessageAndTheNewButtonShow)
{
    SelectorFixture f;
    const QUuid stale = f.summaries[0].id;
    f.summaries.clear();
    PlayDiagramPlaybookSelectorView& view = f.make(stale, QStringLiteral("Ataque"));
    EXPECT_TRUE(view.heading()->isVisible());
    EXPECT_TRUE(view.emptyStateLabel()->isVisible());
    EXPECT_EQ(view.emptyStateLabel()->text(), QStringLiteral("Sin playbooks todavía."));
    EXPECT_TRUE(view.emptyStateCreateButton()->isVisible());
    EXPECT_EQ(view.emptyStateCreateButton()->text(), localizedAppString("diagram.nuevo.playbook"));
    EXPECT_FALSE(view.menuButton()->isVisible());
    QTest::mouseClick(view.emptyStateCreateButton(), Qt::LeftButton);
    EXPECT_EQ(f.calls, QStringList{"create"});

    // A playbook arrives: the menu replaces the empty state.
    f.summaries = {summaryOf(QStringLiteral("Nuevo"), 0)};
    view.setFields(f.fields(f.summaries[0].id));
    EXPECT_FALSE(view.emptyStateLabel()->isVisible());
    EXPECT_TRUE(view.menuButton()->isVisible());
    EXPECT_EQ(view.menuTitleLabel()->text(), QStringLiteral("Nuevo"));
    EXPECT_EQ(view.menuCountLabel()->text(), references(0));
}

// A long name takes two lines of the label at most, the rest cut short.
TEST(PlayDiagramPlaybookSelectorViewTest, ALongNameWrapsOntoTwoLinesAtMost)
{
    SelectorFixture f;
    f.summaries = {summaryOf(QStringLiteral("Ataque contra zona 2-3 con bloqueos indirectos "
                                            "y salida de presión en el último cuarto"),
                             2)};
    PlayDiagramPlaybookSelectorView& view = f.make(f.summaries[0].id);
    QLabel* title = view.menuTitleLabel();
    const QString shown = title->text();
    EXPECT_EQ(shown.count(u'\n'), 1);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(title->height(), 2 * title->fontMetrics().lineSpacing() + 2);
    EXPECT_EQ(title->accessibleName(), f.summaries[0].name);

    // With room to spare the whole name shows as it is.
    view.resize(1600, view.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(title->text(), f.summaries[0].name);
}

// A refresh with the same values keeps the menu (and a menu the user has open); a new
// selection builds it again.
TEST(PlayDiagramPlaybookSelectorViewTest, TheMenuIsBuiltAgainOnlyWhenWhatItShowsChanges)
{
    SelectorFixture f;
    PlayDiagramPlaybookSelectorView& view = f.make(f.summaries[0].id);
    QMenu* first = view.menu();
    view.setFields(f.fields(f.summaries[0].id));
    EXPECT_EQ(view.menu(), first);
    view.setFields(f.fields(f.summaries[2].id));
    EXPECT_NE(view.menu(), first);
    EXPECT_EQ(f.checkmarks(), (QList<bool>{false, false, true}));
}
