#include "buttonpanel/ButtonPanelPlayerPickerModal.h"
#include "buttonpanel/ButtonPanelDesignParts.h"

#include "buttonpanel/BulkTextSheets.h"
#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/FlowLayout.h"
#include "buttonpanel/PickerChrome.h"
#include "buttonpanel/PickerPaletteButton.h"
#include "buttonpanel/PickerSheets.h"
#include "buttonpanel/PlayLibraryMetadataViews.h"
#include "buttonpanel/PlayerPaletteEntries.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "ui/HexColorWell.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

ButtonPanelPlayerPickerModal::ButtonPanelPlayerPickerModal(
    ButtonPanelPickerSessionMemory& memory, AppState& appState, PlayLibraryMetadataCatalog& catalog,
    TeamPlayerRosterCatalog& roster, PersistenceManager& store,
    PlayerPickerModel::Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_model(std::make_unique<PlayerPickerModel>(
                           memory, appState, catalog, roster, store, std::move(callbacks)))
{
    setObjectName(QStringLiteral("playerPickerModal"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* chrome = new ButtonPanelPickerModalChrome(this);
    chrome->setContent(buildContent());
    layout->addWidget(chrome);
    setFixedSize(chrome->size());
    connect(m_model.get(), &PlayerPickerModel::changed, this,
            &ButtonPanelPlayerPickerModal::refresh);
    m_model->prepareRoster();
    refresh();
}

QWidget* ButtonPanelPlayerPickerModal::buildContent()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new ModalHeader(
        QStringLiteral("marking.jugador"),
        QStringLiteral("marking.plantilla.del.equipo.rival.clic.derecho.en.un.bo"), content));

    auto* teamRow = new QHBoxLayout;
    teamRow->setSpacing(12);
    teamRow->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("marking.equipo")),
                                       uiFont(UiTextStyle::subheadline),
                                       uiColor(UiColor::secondary), false, content));
    m_teamPicker = makePickerTeamFilter(
        m_model->memory(), [this] { presentCreateTeamSheet(); }, content);
    teamRow->addWidget(m_teamPicker);
    teamRow->addStretch();
    column->addLayout(teamRow);

    const PickerCreationRow creation = makePickerCreationRow(
        QStringLiteral("marking.crear.jugador"), QStringLiteral("playersFromTextButton"),
        QStringLiteral("createPlayerButton"),
        [this](const QString& filter) { m_model->setNameFilter(filter); }, content);
    m_fromText = creation.fromText;
    m_createPlayer = creation.create;
    m_nameSearch = creation.nameSearch;
    connect(m_fromText, &QPushButton::clicked, this,
            &ButtonPanelPlayerPickerModal::openBulkPlayerSheet);
    connect(m_createPlayer, &QPushButton::clicked, this,
            &ButtonPanelPlayerPickerModal::presentCreatePlayerSheet);
    column->addLayout(creation.layout);

    m_list = new QStackedWidget(content);
    auto* messagePage = new QWidget(m_list);
    auto* messages = new QVBoxLayout(messagePage);
    messages->setContentsMargins(0, 0, 0, 0);
    messages->setSpacing(8);
    m_message = makeStyledLabel({}, uiFont(UiTextStyle::subheadline), uiColor(UiColor::secondary),
                                true, messagePage);
    m_message->setObjectName(QStringLiteral("playerListMessage"));
    messages->addWidget(m_message);
    m_detail = makeStyledLabel({}, uiFont(UiTextStyle::caption), uiColor(UiColor::tertiary), true,
                               messagePage);
    messages->addWidget(m_detail);
    messages->addStretch();
    m_list->addWidget(messagePage);
    m_scroll = new QScrollArea(m_list);
    m_scroll->setObjectName(QStringLiteral("playersScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->addWidget(m_scroll);
    column->addWidget(m_list, 1);

    auto* bottomRow = new QHBoxLayout;
    bottomRow->setSpacing(12);
    m_colorWell = new HexColorWellView(m_model->newEntryColorHex(), content);
    m_colorWell->setObjectName(QStringLiteral("newPlayerColorWell"));
    m_colorWell->setFixedSize(28, 28);
    m_colorWell->setToolTip(
        localizedAppString(QStringLiteral("marking.color.en.la.rejilla.dinamica")));
    m_colorWell->setAccessibleName(m_colorWell->toolTip());
    connect(m_colorWell, &HexColorWellView::colorHexChanged, this,
            [this](const QString& hex) { m_model->setNewEntryColorHex(hex); });
    bottomRow->addWidget(m_colorWell);
    bottomRow->addStretch();
    m_cancel = makePickerButton(QStringLiteral("marking.cancelar"), UiButtonLook::bordered,
                                QStringLiteral("playerPickerCancel"), content);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_model->cancel(); });
    bottomRow->addWidget(m_cancel);
    column->addLayout(bottomRow);
    return content;
}

void ButtonPanelPlayerPickerModal::refresh()
{
    const bool hasTeam = !m_model->chosenTeam().isEmpty();
    m_fromText->setEnabled(hasTeam);
    m_createPlayer->setEnabled(hasTeam);
    m_teamPicker->setOptions(m_model->teamOptions());
    // The team whose players the list shows, also when it comes from the analysis.
    m_teamPicker->setSelection(m_model->chosenTeam());
    if (m_colorWell->colorHex() != m_model->newEntryColorHex())
        m_colorWell->setColorHex(m_model->newEntryColorHex());
    rebuildList();
}

void ButtonPanelPlayerPickerModal::rebuildList()
{
    using State = PlayerPickerModel::ListState;
    // A tile may be running the tap that led here: it goes after the event.
    for (PickerPaletteButton* tile : std::as_const(m_usedTiles) + m_rosterTiles)
        tile->hide();
    m_usedTiles.clear();
    m_rosterTiles.clear();
    m_rosterTitle = nullptr;
    if (QWidget* old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    const State state = m_model->listState();
    if (state != State::lists) {
        QString message;
        QString detail;
        if (state == State::noTeam) {
            message = localizedAppString(QStringLiteral("marking.elige.el.equipo.rival"));
            detail = localizedAppString(
                QStringLiteral("marking.veras.la.plantilla.de.jugadores.de.ese.equipo.en"));
        } else if (state == State::noPlayers) {
            message = localizedAppFormat(QStringLiteral("marking.no.hay.jugadores.para.equipo.fmt"),
                                         {m_model->chosenTeam()});
            detail = localizedAppString(
                QStringLiteral("marking.usa.crear.jugador.o.desde.texto.para.anadir.el.p"));
        } else {
            message = localizedAppFormat(QStringLiteral("marking.ningun.jugador.coincide.fmt"),
                                         {m_model->nameFilter()});
        }
        m_message->setText(message);
        m_detail->setText(detail);
        m_detail->setVisible(!detail.isEmpty());
        m_list->setCurrentIndex(0);
        return;
    }

    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(16);
    const QList<DynamicPaletteEntry> used = m_model->filteredUsedPlayers();
    if (!used.isEmpty()) {
        column->addWidget(
            makeStyledLabel(localizedAppString(QStringLiteral("marking.en.este.partido")),
                            pickerSemiboldFont(UiTextStyle::subheadline),
                            uiColor(UiColor::secondary), false, host));
        auto* flowHost = new QWidget(host);
        flowHost->setObjectName(QStringLiteral("usedPlayersFlow"));
        auto* flow = new FlowLayout(10, flowHost);
        for (const DynamicPaletteEntry& entry : used) {
            PickerPaletteButton* tile = makeUsedTile(entry, flowHost);
            flow->addWidget(tile);
            m_usedTiles.append(tile);
        }
        column->addWidget(flowHost);
    }
    const QList<TeamRosterPlayer> available = m_model->availableRosterPlayers();
    if (!available.isEmpty()) {
        if (!used.isEmpty()) {
            QWidget* divider = makeSeparatorLine(host);
            divider->setObjectName(QStringLiteral("playersDivider"));
            column->addWidget(divider);
        }
        m_rosterTitle = makeStyledLabel(m_model->rosterSectionTitle(),
                                        pickerSemiboldFont(UiTextStyle::subheadline),
                                        uiColor(UiColor::secondary), false, host);
        m_rosterTitle->setObjectName(QStringLiteral("rosterSectionTitle"));
        column->addWidget(m_rosterTitle);
        auto* flowHost = new QWidget(host);
        flowHost->setObjectName(QStringLiteral("rosterPlayersFlow"));
        auto* flow = new FlowLayout(10, flowHost);
        for (const TeamRosterPlayer& player : available) {
            PickerPaletteButton* tile = makeRosterTile(player, flowHost);
            flow->addWidget(tile);
            m_rosterTiles.append(tile);
        }
        column->addWidget(flowHost);
    }
    column->addStretch();
    m_scroll->setWidget(host);
    m_list->setCurrentIndex(1);
}

PickerPaletteButton* ButtonPanelPlayerPickerModal::makeUsedTile(const DynamicPaletteEntry& entry,
                                                                QWidget* parent)
{
    const std::optional<Descriptor> descriptor = m_model->descriptorForUsedEntry(entry);
    PickerPaletteButton::Config config;
    config.title = entry.displayName;
    config.colorHex = entry.colorHex;
    config.foregroundHex = QStringLiteral("#FFFFFF");
    config.showsUsedBadge = true;
    config.minWidth = kPickerTileMinWidth;
    config.height = kPickerTileHeight;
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
    PickerPaletteButton::Config config;
    config.title = playerDisplayLabel(player);
    config.colorHex = player.colorHex;
    config.foregroundHex = QStringLiteral("#FFFFFF");
    config.minWidth = kPickerTileMinWidth;
    config.height = kPickerTileHeight;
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

void ButtonPanelPlayerPickerModal::presentSheet(ModalSheet* sheet)
{
    if (m_sheet)
        m_sheet->dismiss();
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->present();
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

void ButtonPanelPlayerPickerModal::openBulkPlayerSheet()
{
    m_bulkPlayerDraftText = m_model->rosterText();
    BulkPickerTextSheet::Config config;
    config.title = QStringLiteral("marking.crear.jugadores.desde.texto");
    config.subtitle = QStringLiteral("marking.una.linea.un.jugador.formatos.16.dalvek.g.16.dalv");
    config.text = m_bulkPlayerDraftText;
    config.onTextChanged = [this](const QString& text) { m_bulkPlayerDraftText = text; };
    config.secondaryButtonTitle = QStringLiteral("marking.rellenar.desde.plantilla");
    config.onSecondary = [this] {
        m_bulkPlayerDraftText = m_model->rosterText();
        if (m_bulkSheet)
            m_bulkSheet->setText(m_bulkPlayerDraftText);
    };
    config.onApply = [this] {
        // Without a chosen team the sheet stays open.
        if (m_model->applyBulkText(m_bulkPlayerDraftText) && m_bulkSheet)
            m_bulkSheet->dismiss();
    };
    config.onCancel = [this] {
        if (m_bulkSheet)
            m_bulkSheet->dismiss();
    };
    auto* sheet = new BulkPickerTextSheet(std::move(config), this);
    m_bulkSheet = sheet;
    presentSheet(sheet);
}

void ButtonPanelPlayerPickerModal::presentEditSheet(const PlayerEditContext& context)
{
    presentSheet(new PlayerFormSheet(
        QStringLiteral("marking.editar.jugador"), QStringLiteral("Guardar"), context.name,
        context.number, context.position, {},
        [this, context](const QString& name, const QString& number, const QString& position) {
            m_model->applyEdit(context.descriptorId, context.rosterPlayerId, name, number,
                               position);
        },
        this));
}

void ButtonPanelPlayerPickerModal::presentCreateTeamSheet()
{
    presentSheet(PlayLibraryMetadataViewFactory::shared().makeCreateMetadataSheet(
        PlayLibraryMetadataCatalog::Kind::team, {},
        [this](const QString& value) { m_model->registerNewTeam(value); }, this));
}

void ButtonPanelPlayerPickerModal::presentDeleteAlert(const PlayerDeletePrompt& prompt)
{
    if (m_deleteAlert)
        m_deleteAlert->close();
    auto* alert = new QMessageBox(this);
    alert->setObjectName(QStringLiteral("deletePlayerAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowModality(Qt::WindowModal);
    alert->setText(localizedAppFormat(QStringLiteral("marking.confirmar.eliminar.nombre.fmt"),
                                      {prompt.displayName}));
    alert->setInformativeText(m_model->deleteMessage(prompt));
    QPushButton* remove = alert->addButton(localizedAppString(QStringLiteral("marking.eliminar")),
                                           QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmDeletePlayer"));
    alert->addButton(QMessageBox::Cancel);
    connect(remove, &QPushButton::clicked, this,
            [this, prompt] { m_model->performDelete(prompt); });
    m_deleteAlert = alert;
    alert->open();
}
