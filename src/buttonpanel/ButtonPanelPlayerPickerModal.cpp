#include "buttonpanel/ButtonPanelPlayerPickerModal.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/PickerChrome.h"
#include "buttonpanel/PickerSheets.h"
#include "buttonpanel/PlayerPaletteEntries.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <QMenu>
#include <QPushButton>

ButtonPanelPlayerPickerModal::ButtonPanelPlayerPickerModal(
    ButtonPanelPickerSessionMemory& memory, AppState& appState, PlayLibraryMetadataCatalog& catalog,
    TeamPlayerRosterCatalog& roster, PersistenceManager& store,
    PlayerPickerModel::Callbacks callbacks, QWidget* parent)
    : ButtonPanelPickerModalFrame(
          QStringLiteral("playerPickerModal"), QStringLiteral("marking.jugador"),
          QStringLiteral("marking.plantilla.del.equipo.rival.clic.derecho.en.un.bo"), parent),
      m_model(std::make_unique<PlayerPickerModel>(memory, appState, catalog, roster, store,
                                                  std::move(callbacks)))
{
    Setup setup;
    setup.createKey = QStringLiteral("marking.crear.jugador");
    setup.fromTextName = QStringLiteral("playersFromTextButton");
    setup.createName = QStringLiteral("createPlayerButton");
    setup.messageName = QStringLiteral("playerListMessage");
    setup.scrollName = QStringLiteral("playersScroll");
    setup.usedFlowName = QStringLiteral("usedPlayersFlow");
    setup.dividerName = QStringLiteral("playersDivider");
    setup.sectionTitleName = QStringLiteral("rosterSectionTitle");
    setup.sectionFlowName = QStringLiteral("rosterPlayersFlow");
    setup.colorWellName = QStringLiteral("newPlayerColorWell");
    setup.cancelName = QStringLiteral("playerPickerCancel");
    setup.memory = &memory;
    setup.newEntryColorHex = m_model->newEntryColorHex();
    setup.onNameFilter = [this](const QString& filter) { m_model->setNameFilter(filter); };
    setup.onNewEntryColorHex = [this](const QString& hex) { m_model->setNewEntryColorHex(hex); };
    setup.onCreate = [this] { presentCreatePlayerSheet(); };
    setup.onCancel = [this] { m_model->cancel(); };
    setup.onCreateTeam = [this](const QString& value) { m_model->registerNewTeam(value); };
    setup.bulkTitleKey = QStringLiteral("marking.crear.jugadores.desde.texto");
    setup.bulkSubtitleKey =
        QStringLiteral("marking.una.linea.un.jugador.formatos.16.dalvek.g.16.dalv");
    setup.bulkSecondaryKey = QStringLiteral("marking.rellenar.desde.plantilla");
    setup.bulkDraftText = [this] { return m_model->rosterText(); };
    // Without a chosen team the sheet stays open.
    setup.applyBulkText = [this](const QString& text) { return m_model->applyBulkText(text); };
    finishFrame(std::move(setup));
    connect(m_model.get(), &PlayerPickerModel::changed, this,
            &ButtonPanelPlayerPickerModal::refresh);
    m_model->prepareRoster();
    refresh();
}

void ButtonPanelPlayerPickerModal::refresh()
{
    const bool hasTeam = !m_model->chosenTeam().isEmpty();
    fromTextButton()->setEnabled(hasTeam);
    createButton()->setEnabled(hasTeam);
    refreshFrame(m_model->teamOptions(), m_model->chosenTeam(), m_model->newEntryColorHex());
    rebuildList();
}

void ButtonPanelPlayerPickerModal::rebuildList()
{
    using State = PlayerPickerModel::ListState;
    clearList();
    const State state = m_model->listState();
    if (state == State::noTeam) {
        showListMessage(localizedAppString(QStringLiteral("marking.elige.el.equipo.rival")),
                        localizedAppString(QStringLiteral(
                            "marking.veras.la.plantilla.de.jugadores.de.ese.equipo.en")));
    } else if (state == State::noPlayers) {
        showListMessage(
            localizedAppFormat(QStringLiteral("marking.no.hay.jugadores.para.equipo.fmt"),
                               {m_model->chosenTeam()}),
            localizedAppString(
                QStringLiteral("marking.usa.crear.jugador.o.desde.texto.para.anadir.el.p")));
    } else if (state == State::noMatch) {
        showListMessage(localizedAppFormat(QStringLiteral("marking.ningun.jugador.coincide.fmt"),
                                           {m_model->nameFilter()}),
                        {});
    } else {
        const QList<TeamRosterPlayer> available = m_model->availableRosterPlayers();
        showLists(
            m_model->filteredUsedPlayers(),
            [this](const DynamicPaletteEntry& entry, QWidget* parent) {
                return makeUsedTile(entry, parent);
            },
            m_model->rosterSectionTitle(), available.size(),
            [this, &available](qsizetype i, QWidget* parent) {
                return makeRosterTile(available[i], parent);
            });
    }
}

PickerPaletteButton* ButtonPanelPlayerPickerModal::makeUsedTile(const DynamicPaletteEntry& entry,
                                                                QWidget* parent)
{
    const std::optional<Descriptor> descriptor = m_model->descriptorForUsedEntry(entry);
    PickerPaletteButton::Config config = usedPickerTileConfig(entry);
    config.action = [this, entry] { m_model->useUsedPlayer(entry); };
    if (descriptor) {
        const Descriptor resolved = *descriptor;
        config.contextMenu = [this, entry, resolved](QMenu& menu) {
            menu.addAction(localizedAppString(QStringLiteral("marking.editar")), this,
                           [this, entry, resolved] {
                               presentEditSheet(
                                   m_model->beginEditing(resolved, entry, std::nullopt));
                           });
            menu.addAction(localizedAppString(QStringLiteral("marking.eliminar")), this,
                           [this, entry, resolved] {
                               presentDeleteAlert(
                                   m_model->deletePromptForUsedPlayer(entry, resolved));
                           });
        };
    } else if (entry.descriptorId) {
        const QUuid key = *entry.descriptorId;
        config.contextMenu = [this, key](QMenu& menu) {
            menu.addAction(localizedAppString(QStringLiteral("marking.eliminar")), this,
                           [this, key] { m_model->memory().forgetPlayer(key); });
        };
    }
    auto* tile = new PickerPaletteButton(std::move(config), parent);
    tile->setObjectName(QStringLiteral("usedPlayerTile"));
    return tile;
}

PickerPaletteButton* ButtonPanelPlayerPickerModal::makeRosterTile(const TeamRosterPlayer& player,
                                                                  QWidget* parent)
{
    PickerPaletteButton::Config config =
        pickerTileConfig(playerDisplayLabel(player), player.colorHex);
    config.action = [this, player] { m_model->useRosterPlayer(player); };
    // Building the menu changes nothing: the descriptor is made only when editing is chosen.
    config.contextMenu = [this, player](QMenu& menu) {
        if (!playerDisplayLabel(player).isEmpty())
            menu.addAction(localizedAppString(QStringLiteral("marking.editar")), this,
                           [this, player] {
                               if (const auto context = m_model->beginEditingRosterPlayer(player))
                                   presentEditSheet(*context);
                           });
        menu.addAction(
            localizedAppString(QStringLiteral("marking.eliminar")), this,
            [this, player] { presentDeleteAlert(m_model->deletePromptForRosterPlayer(player)); });
    };
    auto* tile = new PickerPaletteButton(std::move(config), parent);
    tile->setObjectName(QStringLiteral("rosterPlayerTile"));
    return tile;
}

void ButtonPanelPlayerPickerModal::presentCreatePlayerSheet()
{
    presentSheet(new PlayerFormSheet(
        QStringLiteral("marking.nuevo.jugador"), QStringLiteral("app.crear"), QString(), QString(),
        QStringLiteral("PG"), {},
        [this](const QString& name, const QString& number, const QString& position) {
            m_model->createPlayer(name, number, position);
        },
        this));
}

void ButtonPanelPlayerPickerModal::presentEditSheet(const PlayerEditContext& context)
{
    presentSheet(new PlayerFormSheet(
        QStringLiteral("marking.editar.jugador"), QStringLiteral("marking.guardar"), context.name,
        context.number, context.position, {},
        [this, context](const QString& name, const QString& number, const QString& position) {
            m_model->applyEdit(context.descriptorId, context.rosterPlayerId, name, number,
                               position);
        },
        this));
}

void ButtonPanelPlayerPickerModal::presentDeleteAlert(const PlayerDeletePrompt& prompt)
{
    presentDeleteConfirmation(QStringLiteral("deletePlayerAlert"), prompt.displayName,
                              m_model->deleteMessage(prompt), QStringLiteral("confirmDeletePlayer"),
                              [this, prompt] { m_model->performDelete(prompt); });
}
