#include "playbook/PlayDiagramPlaybookSidebarView.h"

#include "platform/Localization.h"
#include "playbook/PlayDiagramPlaybookSelectorView.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The sidebar over values held by the test, as the host hands them in through getters.
struct SidebarFixture {
    QList<PlaybookSummary> summaries;
    std::optional<QUuid> selected;
    QString fallback;
    std::optional<QString> category;
    std::optional<QString> outline;
    QStringList calls;
    std::unique_ptr<PlayDiagramPlaybookSidebarView> view;

    SidebarFixture()
    {
        PlaybookSummary summary;
        summary.id = QUuid::createUuid();
        summary.name = QStringLiteral("Rival");
        summary.playCount = 5;
        summaries = {summary};
        selected = summary.id;
        fallback = summary.name;
    }

    PlayDiagramPlaybookSidebarView& make()
    {
        DiagramPlaybookSidebarInputs inputs;
        inputs.summaries = [this] { return summaries; };
        inputs.selectedPlaybookId = [this] { return selected; };
        inputs.fallbackName = [this] { return fallback; };
        inputs.categoryLabel = [this] { return category; };
        inputs.outlineSummary = [this] { return outline; };
        inputs.onSelect = [this](const QUuid&) { calls.append(QStringLiteral("select")); };
        inputs.onCreate = [this] { calls.append(QStringLiteral("create")); };
        inputs.onDelete = [this](const PlaybookSummary& s) { calls.append("delete " + s.name); };
        view = std::make_unique<PlayDiagramPlaybookSidebarView>(inputs);
        view->resize(220, 600);
        view->show();
        QCoreApplication::processEvents();
        return *view;
    }
};

} // namespace

// The type and content rows show the host's texts and only those given; the divider shows with
// either row.
TEST(PlayDiagramPlaybookSidebarViewTest, TheRowsShowWhatTheHostGives)
{
    struct Case {
        const char* name;
        std::optional<QString> category;
        std::optional<QString> outline;
    };
    const QList<Case> cases = {
        {"both", QStringLiteral("Rival"), QStringLiteral("2 bloques · 5 referencias")},
        {"type only", QStringLiteral("Ejercicio"), std::nullopt},
        {"content only", std::nullopt, QStringLiteral("1 bloques · 0 referencias")},
        {"neither", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SidebarFixture f;
        f.category = c.category;
        f.outline = c.outline;
        PlayDiagramPlaybookSidebarView& view = f.make();
        EXPECT_TRUE(view.selector()->isVisible());
        EXPECT_EQ(view.details()->isVisible(), c.category || c.outline);
        EXPECT_EQ(view.typeRow()->isVisible(), c.category.has_value());
        EXPECT_EQ(view.contentRow()->isVisible(), c.outline.has_value());
        EXPECT_EQ(view.typeValue()->text(), c.category.value_or(QString()));
        EXPECT_EQ(view.contentValue()->text(), c.outline.value_or(QString()));
        const QList<QLabel*> typeTexts = view.typeRow()->findChildren<QLabel*>();
        ASSERT_EQ(typeTexts.size(), 2);
        EXPECT_EQ(typeTexts[0]->text(), localizedAppString("diagram.tipo"));
        EXPECT_EQ(view.contentRow()->findChildren<QLabel*>()[0]->text(),
                  localizedAppString("diagram.contenido"));
    }
}

// Without playbooks the selector shows the sidebar's message, and the rows that are given
// still show.
TEST(PlayDiagramPlaybookSidebarViewTest, WithoutPlaybooksTheSelectorInvitesToCreateOne)
{
    SidebarFixture f;
    f.summaries.clear();
    f.category = QStringLiteral("Propio");
    PlayDiagramPlaybookSidebarView& view = f.make();
    EXPECT_TRUE(view.selector()->emptyStateLabel()->isVisible());
    EXPECT_EQ(view.selector()->emptyStateLabel()->text(),
              QStringLiteral("Crea un playbook para organizar jugadas y exportar PDF."));
    EXPECT_TRUE(view.typeRow()->isVisible());
    view.selector()->emptyStateCreateButton()->click();
    EXPECT_EQ(f.calls, QStringList{"create"});
}

// A refresh shows the host's new values; the selector's choices reach the host's callbacks.
TEST(PlayDiagramPlaybookSidebarViewTest, RefreshShowsTheHostsValuesAndChoicesReachIt)
{
    SidebarFixture f;
    PlayDiagramPlaybookSidebarView& view = f.make();
    EXPECT_FALSE(view.details()->isVisible());
    EXPECT_EQ(view.selector()->menuTitleLabel()->text(), QStringLiteral("Rival"));

    f.summaries[0].name = QStringLiteral("Rival B");
    f.category = QStringLiteral("Rival");
    view.refresh();
    EXPECT_EQ(view.selector()->menuTitleLabel()->text(), QStringLiteral("Rival B"));
    EXPECT_TRUE(view.typeRow()->isVisible());
    EXPECT_EQ(view.typeValue()->text(), QStringLiteral("Rival"));

    view.selector()->entryActions()[0]->trigger();
    view.selector()->deleteAction()->trigger();
    view.selector()->createAction()->trigger();
    EXPECT_EQ(f.calls, (QStringList{"select", "delete Rival B", "create"}));
}
