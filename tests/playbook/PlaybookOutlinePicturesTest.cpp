#include "playbook/PlaybookOutlineView.h"

#include "playbook/PlaybookOutlineAddPlaysSheet.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "state/RealAppStateFixture.h"
#include "support/CoachView.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

Play courtPlay(const QString& name, const QString& group, int players)
{
    Play play;
    play.id = QUuid::createUuid();
    play.name = name;
    play.group = group;
    PlayStep step = PlayStep::makeEmpty();
    for (int index = 0; index < players; ++index) {
        PlayPlayer player;
        player.id = QUuid::createUuid();
        player.label = QString::number(index + 1);
        player.normX = 0.2 + 0.15 * index;
        player.normY = 0.3 + 0.1 * index;
        step.players.append(player);
    }
    play.steps = {step};
    play.updatedAt = Date{1000.0};
    return play;
}

} // namespace

// The organiser as a coach sees it: a playbook with two blocks, thumbnails on, and the
// add-plays sheet over it.
class PlaybookOutlinePictures : public RealAppStateTest {};

TEST_F(PlaybookOutlinePictures, OrganiserWithThumbnailsAndTheAddPlaysSheet)
{
    makeState();
    PlayLibraryMetadataCatalog catalog(*defaults, *store);
    const QList<Play> library{courtPlay("Cuernos", "Ataque", 5), courtPlay("Flex", "Ataque", 4),
                              courtPlay("Zona 2-3", "Defensa", 5), courtPlay("Borrador", "", 0)};
    PlaybookDocument document = PlaybookDocument::create(QStringLiteral("Rival de liga"));
    PlaybookExportChapter attack{QUuid::createUuid(), QStringLiteral("Ataque"), QStringLiteral("Sistemas"),
                                 {}, {}};
    attack.sections = {{QUuid::createUuid(), QStringLiteral("Posicional"),
                        {{QUuid::createUuid(), library[0].id}, {QUuid::createUuid(), library[1].id},
                         {QUuid::createUuid(), QUuid::createUuid()}}},
                       {QUuid::createUuid(), QStringLiteral("Transición"), {}}};
    PlaybookExportChapter defence{QUuid::createUuid(), QStringLiteral("Defensa"), std::nullopt, {},
                                  {{QUuid::createUuid(), QStringLiteral("Zonas"),
                                    {{QUuid::createUuid(), library[2].id}}}}};
    document.exportOutline.chapters = {attack, defence};
    QList<PlaybookSummary> summaries{
        PlaybookSummary::fromDocument(document, document.updatedAt, QUrl())};

    DiagramOrganizeViewInputs inputs;
    inputs.document = UiBinding<PlaybookDocument>::of(document);
    inputs.libraryPlays = [&library] { return library; };
    inputs.playbookSummaries = [&summaries] { return summaries; };
    inputs.selectedPlaybookId = [&document] { return std::optional(document.id); };
    inputs.onCreatePlaybook = [] {};
    inputs.onDocumentChange = [] {};
    inputs.metadataCatalog = &catalog;
    PlayDiagramOrganizeView view(inputs, PlaybookPlaySearch{});
    view.resize(1100, 700);
    view.show();
    QApplication::processEvents();
    CoachView::expectSeenWhole(view, QStringLiteral("playbook-organiser"));

    view.editor().addPlaysToBlock();
    QApplication::processEvents();
    auto* sheet = qobject_cast<PlaybookOutlineAddPlaysSheet*>(view.presentedSheet());
    ASSERT_NE(sheet, nullptr);
    QApplication::processEvents();
    CoachView::expectSeenWhole(*sheet, QStringLiteral("playbook-organiser-add-plays"));
}
