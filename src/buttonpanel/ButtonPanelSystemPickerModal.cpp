#include "buttonpanel/ButtonPanelSystemPickerModal.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/PickerChrome.h"
#include "buttonpanel/PickerSheets.h"
#include "buttonpanel/PlayLibraryMetadataViews.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Tiles built before the first draw; the rest follow in batches right after it.
constexpr int kTilesBeforeFirstDraw = 96;
constexpr int kTilesPerBatch = 160;

} // namespace

ButtonPanelSystemPickerModal::ButtonPanelSystemPickerModal(
    ButtonPanelPickerSessionMemory& memory, PlayLibraryMetadataCatalog& catalog,
    PersistenceManager& store, double markPreSeconds, double markPostSeconds,
    SystemPickerModel::Callbacks callbacks, QWidget* parent)
    : ButtonPanelPickerModalFrame(
          QStringLiteral("systemPickerModal"), QStringLiteral("marking.sistema"),
          QStringLiteral("marking.elige.el.sistema.de.esta.jugada.clic.derecho.en."), parent),
      m_model(std::make_unique<SystemPickerModel>(memory, catalog, store, std::move(callbacks))),
      m_markPreSeconds(markPreSeconds), m_markPostSeconds(markPostSeconds)
{
    addPlaybookRow();
    Setup setup;
    setup.createKey = QStringLiteral("marking.crear.sistema");
    setup.fromTextName = QStringLiteral("systemsFromTextButton");
    setup.createName = QStringLiteral("createSystemButton");
    setup.messageName = QStringLiteral("systemsAreaMessage");
    setup.scrollName = QStringLiteral("systemsScroll");
    setup.usedFlowName = QStringLiteral("usedSystemsFlow");
    setup.sectionFlowName = QStringLiteral("teamSystemsFlow");
    setup.colorWellName = QStringLiteral("newSystemColorWell");
    setup.cancelName = QStringLiteral("systemPickerCancel");
    setup.memory = &memory;
    setup.newEntryColorHex = m_model->newEntryColorHex();
    setup.onNameFilter = [this](const QString& filter) { m_model->setNameFilter(filter); };
    setup.onNewEntryColorHex = [this](const QString& hex) { m_model->setNewEntryColorHex(hex); };
    setup.onCreate = [this] { presentCreateSystemSheet(); };
    setup.onCancel = [this] { m_model->cancel(); };
    setup.onCreateTeam = [this](const QString& value) {
        m_model->registerNewMetadataValue(value, PlayLibraryMetadataCatalog::Kind::team);
    };
    setup.bulkTitleKey = QStringLiteral("marking.crear.sistemas.desde.texto");
    setup.bulkSubtitleKey =
        QStringLiteral("marking.una.linea.un.sistema.en.biblioteca.se.anaden.al.");
    setup.bulkSecondaryKey = QStringLiteral("marking.rellenar.desde.catalogo");
    setup.bulkDraftText = [this] { return m_model->bulkSystemDraftText(); };
    // Without a rival playbook or a team the sheet stays open.
    setup.applyBulkText = [this](const QString& text) { return m_model->applyBulkSystems(text); };
    finishFrame(std::move(setup));

    connect(m_model.get(), &SystemPickerModel::changed, this,
            &ButtonPanelSystemPickerModal::refresh);
    m_model->reloadPlaybookData();
    m_model->syncTeamFromPlaybook();
    refresh();
}

void ButtonPanelSystemPickerModal::addPlaybookRow()
{
    QWidget* parent = content();
    auto* playbookRow = new QHBoxLayout;
    playbookRow->setSpacing(12);
    playbookRow->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("marking.playbook")),
                                           uiFont(UiTextStyle::subheadline),
                                           uiColor(UiColor::secondary), false, parent));
    m_noPlaybook =
        makeStyledLabel(localizedAppString(QStringLiteral("marking.ninguno")),
                        uiFont(UiTextStyle::body), uiColor(UiColor::secondary), false, parent);
    playbookRow->addWidget(m_noPlaybook);
    m_playbookPicker = new QComboBox(parent);
    m_playbookPicker->setObjectName(QStringLiteral("playbookPicker"));
    m_playbookPicker->setAccessibleName(localizedAppString(QStringLiteral("marking.playbook")));
    m_playbookPicker->setMinimumWidth(200);
    connect(m_playbookPicker, &QComboBox::activated, this, [this](int index) {
        const QVariant data = m_playbookPicker->itemData(index);
        m_model->memory().setPlaybookId(data.isValid() ? std::optional<QUuid>(data.toUuid())
                                                       : std::nullopt);
    });
    playbookRow->addWidget(m_playbookPicker);
    m_createPlaybook =
        makePickerButton(QStringLiteral("marking.crear.playbook"), UiButtonLook::bordered,
                         QStringLiteral("createPlaybookButton"), parent);
    connect(m_createPlaybook, &QPushButton::clicked, this,
            &ButtonPanelSystemPickerModal::presentCreatePlaybookSheet);
    playbookRow->addWidget(m_createPlaybook);
    playbookRow->addStretch();
    m_status = makeStyledLabel({}, uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), false,
                               parent);
    m_status->setObjectName(QStringLiteral("systemPickerStatus"));
    playbookRow->addWidget(m_status);
    contentColumn()->addLayout(playbookRow);
}

void ButtonPanelSystemPickerModal::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    if (!m_pendingTeamSystems.isEmpty())
        QTimer::singleShot(0, this, &ButtonPanelSystemPickerModal::buildRemainingTiles);
}

void ButtonPanelSystemPickerModal::refresh()
{
    refreshPlaybookRow();
    const bool hasPlaybook = m_model->selectedPlaybookId().has_value();
    const bool hasTeam = !m_model->pickerTeam().isEmpty();
    fromTextButton()->setEnabled(hasPlaybook && hasTeam);
    createButton()->setEnabled(hasPlaybook);
    m_status->setText(m_model->statusText());
    refreshFrame(m_model->teamOptions(), m_model->pickerTeam(), m_model->newEntryColorHex());
    rebuildArea();
}

void ButtonPanelSystemPickerModal::refreshPlaybookRow()
{
    const QList<PlaybookSummary>& summaries = m_model->playbookSummaries();
    m_noPlaybook->setVisible(summaries.isEmpty());
    m_playbookPicker->setVisible(!summaries.isEmpty());
    QSignalBlocker blocker(m_playbookPicker);
    m_playbookPicker->clear();
    m_playbookPicker->addItem(localizedAppString(QStringLiteral("marking.elegir.playbook")));
    for (const PlaybookSummary& summary : summaries)
        m_playbookPicker->addItem(summary.name, summary.id);
    const auto selected = m_model->selectedPlaybookId();
    m_playbookPicker->setCurrentIndex(selected ? m_playbookPicker->findData(*selected) : 0);
}

void ButtonPanelSystemPickerModal::rebuildArea()
{
    using State = SystemPickerModel::AreaState;
    clearList();
    m_pendingTeamSystems.clear();
    switch (m_model->areaState()) {
    case State::noPlaybook:
        showListMessage(localizedAppString(QStringLiteral(
                            "marking.selecciona.o.crea.un.playbook.para.ver.los.siste")),
                        {});
        return;
    case State::noTeam:
        showListMessage(localizedAppString(QStringLiteral("marking.elige.el.equipo.rival")),
                        localizedAppString(QStringLiteral(
                            "marking.veras.todos.los.sistemas.de.ese.equipo.todas.las")));
        return;
    case State::noSystems:
        showListMessage(
            localizedAppFormat(QStringLiteral("marking.no.hay.sistemas.para.equipo.fmt"),
                               {m_model->pickerTeam()}),
            localizedAppString(
                QStringLiteral("marking.usa.crear.sistema.o.desde.texto.para.anadir.el.p")));
        return;
    case State::noMatch:
        showListMessage(localizedAppFormat(QStringLiteral("marking.ningun.sistema.coincide.fmt"),
                                           {m_model->nameFilter()}),
                        {});
        return;
    case State::lists:
        break;
    }

    const QList<Play> team = m_model->visibleTeamSystems();
    const qsizetype now = std::min<qsizetype>(team.size(), kTilesBeforeFirstDraw);
    showLists(
        m_model->filteredUsedSystems(),
        [this](const DynamicPaletteEntry& entry, QWidget* parent) {
            return makeUsedTile(entry, parent);
        },
        m_model->teamSystemsTitle(), now,
        [this, &team](qsizetype i, QWidget* parent) { return makeTeamTile(team[i], parent); });
    m_pendingTeamSystems = team.mid(now);
    if (m_appeared && !m_pendingTeamSystems.isEmpty())
        QTimer::singleShot(0, this, &ButtonPanelSystemPickerModal::buildRemainingTiles);
}

void ButtonPanelSystemPickerModal::buildRemainingTiles()
{
    const qsizetype count = std::min<qsizetype>(m_pendingTeamSystems.size(), kTilesPerBatch);
    for (qsizetype i = 0; i < count; ++i) {
        const Play& play = m_pendingTeamSystems[i];
        if (!appendSectionTile(
                [this, &play](QWidget* parent) { return makeTeamTile(play, parent); }))
            return;
    }
    m_pendingTeamSystems.remove(0, count);
    if (!m_pendingTeamSystems.isEmpty())
        QTimer::singleShot(0, this, &ButtonPanelSystemPickerModal::buildRemainingTiles);
}

void ButtonPanelSystemPickerModal::addSystemMenuEntries(QMenu& menu, bool hasDiagram,
                                                        const QUuid& playbookId,
                                                        const QUuid& playId,
                                                        const std::optional<Play>& play)
{
    menu.addAction(localizedAppString(hasDiagram ? QStringLiteral("marking.editar.diagrama")
                                                 : QStringLiteral("marking.crear.diagrama")),
                   this,
                   [this, playbookId, playId] { m_model->previewDiagram(playbookId, playId); });
    if (!play)
        return;
    menu.addAction(localizedAppString(QStringLiteral("marking.editar.nombre")), this,
                   [this, play = *play] { presentRenameSheet(play); });
    menu.addAction(localizedAppString(QStringLiteral("marking.eliminar")), this,
                   [this, play = *play] { presentDeleteAlert(play); });
}

PickerPaletteButton* ButtonPanelSystemPickerModal::makeUsedTile(const DynamicPaletteEntry& entry,
                                                                QWidget* parent)
{
    const std::optional<Play> match = m_model->matchingTeamPlay(entry);
    const QUuid playbookId = m_model->usedSystemPlaybookId(entry);
    const bool hasDiagram = m_model->usedSystemHasDiagram(entry);
    PickerPaletteButton::Config config = usedPickerTileConfig(entry);
    config.showsDiagramBadge = hasDiagram;
    config.action = [this, entry] { m_model->useUsedSystem(entry); };
    config.contextMenu = [this, entry, match, playbookId, hasDiagram](QMenu& menu) {
        addSystemMenuEntries(menu, hasDiagram, playbookId, entry.playId, match);
    };
    auto* tile = new PickerPaletteButton(std::move(config), parent);
    tile->setObjectName(QStringLiteral("usedSystemTile"));
    return tile;
}

PickerPaletteButton* ButtonPanelSystemPickerModal::makeTeamTile(const Play& play, QWidget* parent)
{
    const bool hasDiagram = play.hasDiagramContent();
    PickerPaletteButton::Config config = pickerTileConfig(play.name, m_model->newEntryColorHex());
    config.showsDiagramBadge = hasDiagram;
    config.action = [this, play] { m_model->useTeamSystem(play); };
    config.contextMenu = [this, play, hasDiagram](QMenu& menu) {
        addSystemMenuEntries(menu, hasDiagram, m_model->libraryPlaybookId(), play.id, play);
    };
    auto* tile = new PickerPaletteButton(std::move(config), parent);
    tile->setObjectName(QStringLiteral("teamSystemTile"));
    return tile;
}

void ButtonPanelSystemPickerModal::presentCreatePlaybookSheet()
{
    presentSheet(new RenameTextSheet(
        QStringLiteral("marking.nuevo.playbook.rival"), QString(), QStringLiteral("app.crear"), {},
        [this](const QString& name) { m_model->createRivalPlaybook(name); }, this));
}

void ButtonPanelSystemPickerModal::presentCreateSystemSheet()
{
    ButtonPanelPickerSessionMemory& memory = m_model->memory();
    NewPlayLibrarySheetConfig config;
    config.metadataCatalog = &m_model->catalog();
    config.initialSeason = memory.seasonForNewEntries();
    config.initialTeam = memory.teamForNewEntries();
    config.initialGroup = memory.groupForNewEntries();
    config.onCreate = [this](const QString& name, const QString& season, const QString& team,
                             const QString& group) {
        m_model->createSystem(name, season, team, group);
    };
    presentSheet(PlayLibraryMetadataViewFactory::shared().makeNewPlayLibrarySheet(config, this));
}

void ButtonPanelSystemPickerModal::presentRenameSheet(const Play& play)
{
    presentSheet(new RenameTextSheet(
        QStringLiteral("marking.editar.nombre.del.sistema"), play.name, QStringLiteral("Guardar"),
        {}, [this, play](const QString& name) { m_model->renameSystem(play, name); }, this));
}

void ButtonPanelSystemPickerModal::presentDeleteAlert(const Play& play)
{
    const QUuid playId = play.id;
    presentDeleteConfirmation(QStringLiteral("deleteSystemAlert"), play.name,
                              localizedAppString(QStringLiteral(
                                  "marking.se.borrara.de.biblioteca.las.marcas.ya.guardadas")),
                              QStringLiteral("confirmDeleteSystem"),
                              [this, playId] { m_model->deleteSystem(playId); });
}
