#include "FakeWindowContentFactory.h"
#include "MarkingStoreFixture.h"

#include "buttonpanel/ButtonPanelPickerFooter.h"
#include "buttonpanel/TeamPlayerRosterCatalog.h"
#include "marking/MarkingLibraryWindowContents.h"
#include "marking/MarkingPanelContentFactory.h"
#include "marking/MarkingPickerWindowRoots.h"
#include "state/PlayLibraryMetadataCatalog.h"

#include <QWidget>

namespace {

class LibraryContentFactoryTest : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, *persistence);
        roster = std::make_unique<TeamPlayerRosterCatalog>(*persistence);
        others = std::make_unique<FakeWindowContentFactory>(*persistence);
        library = std::make_unique<MarkingLibraryContentFactory>(
            MarkingPickerServices{*persistence, *catalog, *roster}, others.get());
    }

    MarkingWindowContentContext context() { return {*session, model, *store, {}, {}, {}, {}}; }

    static Play libraryPlay(const QString& name, const QString& team)
    {
        Play play;
        play.id = QUuid::createUuid();
        play.name = name;
        play.team = team;
        play.steps = {PlayStep{}};
        play.steps[0].id = QUuid::createUuid();
        return play;
    }

    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    std::unique_ptr<TeamPlayerRosterCatalog> roster;
    std::unique_ptr<FakeWindowContentFactory> others;
    std::unique_ptr<MarkingLibraryContentFactory> library;
    QWidget host;
};

TEST_F(LibraryContentFactoryTest, MakesThePickersAndHandsOtherKindsOn)
{
    const auto ctx = context();
    QWidget* systems = library->makeContent(MarkingWindowContentKind::systemPicker, ctx, &host);
    QWidget* players = library->makeContent(MarkingWindowContentKind::playerPicker, ctx, &host);
    EXPECT_TRUE(qobject_cast<MarkingSystemPickerWindowRoot*>(systems));
    EXPECT_TRUE(qobject_cast<MarkingPlayerPickerWindowRoot*>(players));
    EXPECT_TRUE(others->made.isEmpty());

    for (const auto kind :
         {MarkingWindowContentKind::playDiagram, MarkingWindowContentKind::iaEnvironment}) {
        EXPECT_TRUE(library->makeContent(kind, ctx, &host));
        ASSERT_FALSE(others->made.isEmpty());
        EXPECT_EQ(others->made.last().kind, kind);
    }

    MarkingLibraryContentFactory alone({*persistence, *catalog, *roster});
    EXPECT_EQ(alone.makeContent(MarkingWindowContentKind::playDiagram, ctx, &host), nullptr);
    EXPECT_EQ(alone.overlayTextPainter(), nullptr);
    RecordingOverlayTextPainter painter;
    others->painter = &painter;
    EXPECT_EQ(library->overlayTextPainter(), &painter);
}

TEST_F(LibraryContentFactoryTest, TheDesignWindowNeedsThePanelModel)
{
    MarkingLibraryContentFactory alone({*persistence, *catalog, *roster});
    EXPECT_EQ(alone.makeContent(MarkingWindowContentKind::buttonPanelEdit, context(), &host),
              nullptr);
    library->ensureButtonPanelLayoutModel(*session, *store);
    ASSERT_TRUE(session->buttonPanelLayoutModel);
    EXPECT_TRUE(alone.makeContent(MarkingWindowContentKind::buttonPanelEdit, context(), &host));
}

TEST_F(LibraryContentFactoryTest, ThePanelsFactoryReachesThePickersThroughIt)
{
    MarkingLibraryPickerFooterProvider footer;
    MarkingPanelContentFactory::Services services;
    services.persistence = persistence;
    services.pickerFooter = &footer;
    services.resolveSystem = makeLibrarySystemPlayResolver(*persistence);
    services.others = library.get();
    MarkingPanelContentFactory panels(services);

    EXPECT_TRUE(qobject_cast<MarkingSystemPickerWindowRoot*>(
        panels.makeContent(MarkingWindowContentKind::systemPicker, context(), &host)));
    QWidget* made = footer.makePickerFooter(session->pickerSessionMemory(), {}, {}, &host);
    EXPECT_TRUE(qobject_cast<ButtonPanelPickerFooter*>(made));
}

TEST_F(LibraryContentFactoryTest, TheResolverPrefersTheUsedSystemThenTheLibrary)
{
    PlaybookDocument doc = persistence->defaultPlaybookLibrary();
    const Play rivalPlay = libraryPlay("Cuernos", "Rival");
    const Play otherPlay = libraryPlay("Cuernos", "Otro");
    doc.plays = {otherPlay, rivalPlay};
    persistence->savePlaybook(doc);

    const MarkingSystemPlayResolver resolve = makeLibrarySystemPlayResolver(*persistence);
    DynamicButtonPalette palette;
    palette.lastTeamFilter = QStringLiteral("Rival");

    struct Row {
        QString name;
        std::optional<MarkingSystemPlayReference> expected;
    };
    const QUuid usedPlaybook = QUuid::createUuid();
    const QUuid usedPlay = QUuid::createUuid();
    const QList<Row> rows = {
        {"cuernos", MarkingSystemPlayReference{doc.id, rivalPlay.id}},
        {"Nadie", std::nullopt},
        {"", std::nullopt},
        {"Flex", MarkingSystemPlayReference{usedPlaybook, usedPlay}},
    };
    palette.systems.append(DynamicPaletteEntry{usedPlay, usedPlaybook, "Flex", "#FF0000"});
    for (const Row& row : rows)
        EXPECT_EQ(resolve(row.name, palette), row.expected) << row.name.toStdString();
}

} // namespace
