#include "ShellFixture.h"

#include "app/AppMarkingContent.h"
#include "app/AppMarkingWorkspace.h"
#include "buttonpanel/ButtonPanelPickerFooter.h"
#include "buttonpanel/TeamPlayerRosterCatalog.h"
#include "marking/MarkingButtonPanel.h"
#include "marking/MarkingMultiWindowManager.h"
#include "marking/MarkingPickerWindowRoots.h"
#include "state/PlayLibraryMetadataCatalog.h"

namespace {

// The marking contents the application installs, over the real store, rosters and catalogue.
class AppMarkingContentTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, *persistence);
        roster = std::make_unique<TeamPlayerRosterCatalog>(*persistence);
        players = std::make_unique<MediaAppStatePlayerFactory>();
    }

    void TearDown() override
    {
        host.reset();
        workspace.reset();
        content.reset();
        roster.reset();
        catalog.reset();
        ShellFixture::TearDown();
    }

    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    std::unique_ptr<TeamPlayerRosterCatalog> roster;
    std::unique_ptr<MediaAppStatePlayerFactory> players;
    std::unique_ptr<AppMarkingContent> content;
    std::unique_ptr<AppMarkingWorkspace> workspace;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
};

TEST_F(AppMarkingContentTest, TheWorkspaceWindowsShowThePanelsPickersAndDesignWindow)
{
    MarkingMultiWindowManager& manager = MarkingMultiWindowManager::shared();
    content = std::make_unique<AppMarkingContent>(*persistence, *players, *catalog, *roster);
    EXPECT_EQ(manager.contentFactory(), &content->factory());
    workspace = std::make_unique<AppMarkingWorkspace>(*store, *defaults, notifications,
                                                      &content->playbookFiling());
    MarkingWindowContentContext context{
        workspace->session(), workspace->viewModel(), *store, {}, {}, {}, {}};
    MarkingWindowContentFactory& factory = content->factory();

    auto* panel = qobject_cast<MarkingButtonPanel*>(
        factory.makeContent(MarkingWindowContentKind::buttonPanel, context, host.get()));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(qobject_cast<ButtonPanelPickerFooter*>(panel->pickerFooter()));
    EXPECT_TRUE(qobject_cast<MarkingSystemPickerWindowRoot*>(
        factory.makeContent(MarkingWindowContentKind::systemPicker, context, host.get())));
    EXPECT_TRUE(qobject_cast<MarkingPlayerPickerWindowRoot*>(
        factory.makeContent(MarkingWindowContentKind::playerPicker, context, host.get())));
    EXPECT_TRUE(
        factory.makeContent(MarkingWindowContentKind::buttonPanelEdit, context, host.get()));
    // The play diagram window shows the context editor of the context it was opened for.
    EXPECT_EQ(factory.makeContent(MarkingWindowContentKind::playDiagram, context, host.get()),
              nullptr);
    context.playDiagramContext = PlayDiagramEditorContext::mark(QUuid::createUuid());
    EXPECT_TRUE(qobject_cast<PlayDiagramContextEditorView*>(
        factory.makeContent(MarkingWindowContentKind::playDiagram, context, host.get())));

    content.reset();
    EXPECT_EQ(manager.contentFactory(), nullptr);
}

} // namespace
