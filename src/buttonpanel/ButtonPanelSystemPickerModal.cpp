#include "buttonpanel/ButtonPanelSystemPickerModal.h"
#include "buttonpanel/ButtonPanelDesignParts.h"

#include "buttonpanel/BulkTextSheets.h"
#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/FlowLayout.h"
#include "buttonpanel/PickerChrome.h"
#include "buttonpanel/PickerPaletteButton.h"
#include "buttonpanel/PickerSheets.h"
#include "buttonpanel/PlayLibraryMetadataViews.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/HexColorWell.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Tiles built before the first draw; the rest follow in batches right after it.
constexpr int kTilesBeforeFirstDraw = 96;
constexpr int kTilesPerBatch = 160;

QLabel* rowLabel(const QString& key, QWidget* parent)
{
    return makeStyledLabel(localizedAppString(key), uiFont(UiTextStyle::subheadline),
                           uiColor(UiColor::secondary), false, parent);
}

} // namespace

ButtonPanelSystemPickerModal::ButtonPanelSystemPickerModal(
    ButtonPanelPickerSessionMemory& memory, PlayLibraryMetadataCatalog& catalog,
    PersistenceManager& store, double markPreSeconds, double markPostSeconds,
    SystemPickerModel::Callbacks callbacks, QWidget* parent)
    : QWidget(parent),
      m_model(std::make_unique<SystemPickerModel>(memory, catalog, store, std::move(callbacks))),
      m_markPreSeconds(markPreSeconds), m_markPostSeconds(markPostSeconds)
{
    setObjectName(QStringLiteral("systemPickerModal"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* chrome = new ButtonPanelPickerModalChrome(this);
    chrome->setContent(buildContent());
    layout->addWidget(chrome);
    setFixedSize(chrome->size());

    connect(m_model.get(), &SystemPickerModel::changed, this,
            &ButtonPanelSystemPickerModal::refresh);
    m_model->reloadPlaybookData();
    m_model->syncTeamFromPlaybook();
    refresh();
}

QWidget* ButtonPanelSystemPickerModal::buildContent()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new ModalHeader(
        QStringLiteral("marking.sistema"),
        QStringLiteral("marking.elige.el.sistema.de.esta.jugada.clic.derecho.en."), content));

    auto* playbookRow = new QHBoxLayout;
    playbookRow->setSpacing(12);
    playbookRow->addWidget(rowLabel(QStringLiteral("marking.playbook"), content));
    m_noPlaybook =
        makeStyledLabel(localizedAppString(QStringLiteral("marking.ninguno")),
                        uiFont(UiTextStyle::body), uiColor(UiColor::secondary), false, content);
    playbookRow->addWidget(m_noPlaybook);
    m_playbookPicker = new QComboBox(content);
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
                         QStringLiteral("createPlaybookButton"), content);
    connect(m_createPlaybook, &QPushButton::clicked, this,
            &ButtonPanelSystemPickerModal::presentCreatePlaybookSheet);
    playbookRow->addWidget(m_createPlaybook);
    playbookRow->addStretch();
    m_status = makeStyledLabel({}, uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), false,
                               content);
    m_status->setObjectName(QStringLiteral("systemPickerStatus"));
    playbookRow->addWidget(m_status);
    column->addLayout(playbookRow);

    m_teamRow = new QWidget(content);
    auto* teamRow = new QHBoxLayout(m_teamRow);
    teamRow->setContentsMargins(0, 0, 0, 0);
    teamRow->setSpacing(12);
    teamRow->addWidget(rowLabel(QStringLiteral("marking.equipo"), m_teamRow));
    m_teamPicker = makePickerTeamFilter(
        m_model->memory(), [this] { presentCreateTeamSheet(); }, m_teamRow);
    teamRow->addWidget(m_teamPicker);
    teamRow->addStretch();
    column->addWidget(m_teamRow);

    const PickerCreationRow creation = makePickerCreationRow(
        QStringLiteral("marking.crear.sistema"), QStringLiteral("systemsFromTextButton"),
        QStringLiteral("createSystemButton"),
        [this](const QString& filter) { m_model->setNameFilter(filter); }, content);
    m_fromText = creation.fromText;
    m_createSystem = creation.create;
    m_nameSearch = creation.nameSearch;
    connect(m_fromText, &QPushButton::clicked, this,
            &ButtonPanelSystemPickerModal::openBulkSystemSheet);
    connect(m_createSystem, &QPushButton::clicked, this,
            &ButtonPanelSystemPickerModal::presentCreateSystemSheet);
    column->addLayout(creation.layout);

    m_area = new QStackedWidget(content);
    auto* messagePage = new QWidget(m_area);
    auto* messages = new QVBoxLayout(messagePage);
    messages->setContentsMargins(0, 0, 0, 0);
    messages->setSpacing(8);
    m_areaMessage = makeStyledLabel({}, uiFont(UiTextStyle::subheadline),
                                    uiColor(UiColor::secondary), true, messagePage);
    m_areaMessage->setObjectName(QStringLiteral("systemsAreaMessage"));
    messages->addWidget(m_areaMessage);
    m_areaDetail = makeStyledLabel({}, uiFont(UiTextStyle::caption), uiColor(UiColor::tertiary),
                                   true, messagePage);
    messages->addWidget(m_areaDetail);
    messages->addStretch();
    m_area->addWidget(messagePage);
    m_scroll = new QScrollArea(m_area);
    m_scroll->setObjectName(QStringLiteral("systemsScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->addWidget(m_scroll);
    column->addWidget(m_area, 1);

    auto* colorRow = new QHBoxLayout;
    colorRow->setSpacing(12);
    m_colorWell = new HexColorWellView(m_model->newEntryColorHex(), content);
    m_colorWell->setObjectName(QStringLiteral("newSystemColorWell"));
    m_colorWell->setFixedSize(28, 28);
    m_colorWell->setToolTip(
        localizedAppString(QStringLiteral("marking.color.en.la.rejilla.dinamica")));
    m_colorWell->setAccessibleName(m_colorWell->toolTip());
    connect(m_colorWell, &HexColorWellView::colorHexChanged, this,
            [this](const QString& hex) { m_model->setNewEntryColorHex(hex); });
    colorRow->addWidget(m_colorWell);
    colorRow->addStretch();
    m_cancel = makePickerButton(QStringLiteral("marking.cancelar"), UiButtonLook::bordered,
                                QStringLiteral("systemPickerCancel"), content);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_model->cancel(); });
    colorRow->addWidget(m_cancel);
    column->addLayout(colorRow);
    return content;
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
    m_fromText->setEnabled(hasPlaybook && hasTeam);
    m_createSystem->setEnabled(hasPlaybook);
    m_status->setText(m_model->statusText());
    m_teamPicker->setOptions(m_model->teamOptions());
    // The team whose entries the list shows, also when it comes from the analysis.
    m_teamPicker->setSelection(m_model->pickerTeam());
    if (m_colorWell->colorHex() != m_model->newEntryColorHex())
        m_colorWell->setColorHex(m_model->newEntryColorHex());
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
    // Tiles may be running the click that led here: they go after the event.
    for (PickerPaletteButton* tile : std::as_const(m_usedTiles) + m_teamTiles)
        tile->hide();
    m_usedTiles.clear();
    m_teamTiles.clear();
    m_pendingTeamSystems.clear();
    m_teamFlowHost = nullptr;
    if (QWidget* old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }

    const State state = m_model->areaState();
    if (state != State::lists) {
        QString message;
        QString detail;
        switch (state) {
        case State::noPlaybook:
            message = localizedAppString(
                QStringLiteral("marking.selecciona.o.crea.un.playbook.para.ver.los.siste"));
            break;
        case State::noTeam:
            message = localizedAppString(QStringLiteral("marking.elige.el.equipo.rival"));
            detail = localizedAppString(
                QStringLiteral("marking.veras.todos.los.sistemas.de.ese.equipo.todas.las"));
            break;
        case State::noSystems:
            message = localizedAppFormat(QStringLiteral("marking.no.hay.sistemas.para.equipo.fmt"),
                                         {m_model->pickerTeam()});
            detail = localizedAppString(
                QStringLiteral("marking.usa.crear.sistema.o.desde.texto.para.anadir.el.p"));
            break;
        case State::noMatch:
            message = localizedAppFormat(QStringLiteral("marking.ningun.sistema.coincide.fmt"),
                                         {m_model->nameFilter()});
            break;
        case State::lists:
            break;
        }
        m_areaMessage->setText(message);
        m_areaDetail->setText(detail);
        m_areaDetail->setVisible(!detail.isEmpty());
        m_area->setCurrentIndex(0);
        return;
    }

    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(16);
    const QList<DynamicPaletteEntry> used = m_model->filteredUsedSystems();
    if (!used.isEmpty()) {
        column->addWidget(
            makeStyledLabel(localizedAppString(QStringLiteral("marking.en.este.partido")),
                            pickerSemiboldFont(UiTextStyle::subheadline),
                            uiColor(UiColor::secondary), false, host));
        auto* flowHost = new QWidget(host);
        flowHost->setObjectName(QStringLiteral("usedSystemsFlow"));
        auto* flow = new FlowLayout(10, flowHost);
        for (const DynamicPaletteEntry& entry : used) {
            PickerPaletteButton* tile = makeUsedTile(entry, flowHost);
            flow->addWidget(tile);
            m_usedTiles.append(tile);
        }
        column->addWidget(flowHost);
    }
    const QList<Play> team = m_model->visibleTeamSystems();
    if (!team.isEmpty()) {
        if (!used.isEmpty()) {
            QWidget* divider = makeSeparatorLine(host);
            column->addWidget(divider);
        }
        column->addWidget(makeStyledLabel(m_model->teamSystemsTitle(),
                                          pickerSemiboldFont(UiTextStyle::subheadline),
                                          uiColor(UiColor::secondary), false, host));
        m_teamFlowHost = new QWidget(host);
        m_teamFlowHost->setObjectName(QStringLiteral("teamSystemsFlow"));
        auto* flow = new FlowLayout(10, m_teamFlowHost);
        const qsizetype now = std::min<qsizetype>(team.size(), kTilesBeforeFirstDraw);
        for (qsizetype i = 0; i < now; ++i) {
            PickerPaletteButton* tile = makeTeamTile(team[i], m_teamFlowHost);
            flow->addWidget(tile);
            m_teamTiles.append(tile);
        }
        m_pendingTeamSystems = team.mid(now);
        column->addWidget(m_teamFlowHost);
    }
    column->addStretch();
    m_scroll->setWidget(host);
    m_area->setCurrentIndex(1);
    if (m_appeared && !m_pendingTeamSystems.isEmpty())
        QTimer::singleShot(0, this, &ButtonPanelSystemPickerModal::buildRemainingTiles);
}

void ButtonPanelSystemPickerModal::buildRemainingTiles()
{
    if (!m_teamFlowHost || m_pendingTeamSystems.isEmpty())
        return;
    auto* flow = static_cast<FlowLayout*>(m_teamFlowHost->layout());
    const qsizetype count = std::min<qsizetype>(m_pendingTeamSystems.size(), kTilesPerBatch);
    for (qsizetype i = 0; i < count; ++i) {
        PickerPaletteButton* tile = makeTeamTile(m_pendingTeamSystems[i], m_teamFlowHost);
        flow->addWidget(tile);
        tile->show();
        m_teamTiles.append(tile);
    }
    m_pendingTeamSystems.remove(0, count);
    if (!m_pendingTeamSystems.isEmpty())
        QTimer::singleShot(0, this, &ButtonPanelSystemPickerModal::buildRemainingTiles);
}

PickerPaletteButton* ButtonPanelSystemPickerModal::makeUsedTile(const DynamicPaletteEntry& entry,
                                                                QWidget* parent)
{
    const std::optional<Play> match = m_model->matchingTeamPlay(entry);
    const QUuid playbookId = m_model->usedSystemPlaybookId(entry);
    const bool hasDiagram = m_model->usedSystemHasDiagram(entry);
    PickerPaletteButton::Config config;
    config.title = entry.displayName;
    config.colorHex = entry.colorHex;
    config.foregroundHex = QStringLiteral("#FFFFFF");
    config.showsUsedBadge = true;
    config.showsDiagramBadge = hasDiagram;
    config.minWidth = kPickerTileMinWidth;
    config.height = kPickerTileHeight;
    config.action = [this, entry] { m_model->useUsedSystem(entry); };
    config.contextMenu = [this, entry, match, playbookId, hasDiagram](QMenu& menu) {
        menu.addAction(
            localizedAppString(hasDiagram ? QStringLiteral("marking.editar.diagrama")
                                          : QStringLiteral("marking.crear.diagrama")),
            this, [this, playbookId, entry] { m_model->previewDiagram(playbookId, entry.playId); });
        if (!match)
            return;
        const Play play = *match;
        menu.addAction(localizedAppString(QStringLiteral("marking.editar.nombre")), this,
                       [this, play] { presentRenameSheet(play); });
        menu.addAction(localizedAppString(QStringLiteral("marking.eliminar")), this,
                       [this, play] { presentDeleteAlert(play); });
    };
    auto* tile = new PickerPaletteButton(std::move(config), parent);
    tile->setObjectName(QStringLiteral("usedSystemTile"));
    return tile;
}

PickerPaletteButton* ButtonPanelSystemPickerModal::makeTeamTile(const Play& play, QWidget* parent)
{
    const bool hasDiagram = play.hasDiagramContent();
    PickerPaletteButton::Config config;
    config.title = play.name;
    config.colorHex = m_model->newEntryColorHex();
    config.foregroundHex = QStringLiteral("#FFFFFF");
    config.showsDiagramBadge = hasDiagram;
    config.minWidth = kPickerTileMinWidth;
    config.height = kPickerTileHeight;
    config.action = [this, play] { m_model->useTeamSystem(play); };
    config.contextMenu = [this, play, hasDiagram](QMenu& menu) {
        menu.addAction(
            localizedAppString(hasDiagram ? QStringLiteral("marking.editar.diagrama")
                                          : QStringLiteral("marking.crear.diagrama")),
            this, [this, play] { m_model->previewDiagram(m_model->libraryPlaybookId(), play.id); });
        menu.addAction(localizedAppString(QStringLiteral("marking.editar.nombre")), this,
                       [this, play] { presentRenameSheet(play); });
        menu.addAction(localizedAppString(QStringLiteral("marking.eliminar")), this,
                       [this, play] { presentDeleteAlert(play); });
    };
    auto* tile = new PickerPaletteButton(std::move(config), parent);
    tile->setObjectName(QStringLiteral("teamSystemTile"));
    return tile;
}

void ButtonPanelSystemPickerModal::presentSheet(ModalSheet* sheet)
{
    if (m_sheet)
        m_sheet->dismiss();
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->present();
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

void ButtonPanelSystemPickerModal::openBulkSystemSheet()
{
    m_bulkSystemDraftText = m_model->bulkSystemDraftText();
    BulkPickerTextSheet::Config config;
    config.title = QStringLiteral("marking.crear.sistemas.desde.texto");
    config.subtitle = QStringLiteral("marking.una.linea.un.sistema.en.biblioteca.se.anaden.al.");
    config.text = m_bulkSystemDraftText;
    config.onTextChanged = [this](const QString& text) { m_bulkSystemDraftText = text; };
    config.secondaryButtonTitle = QStringLiteral("marking.rellenar.desde.catalogo");
    config.onSecondary = [this] {
        m_bulkSystemDraftText = m_model->bulkSystemDraftText();
        if (m_bulkSheet)
            m_bulkSheet->setText(m_bulkSystemDraftText);
    };
    config.onApply = [this] {
        // Without a rival playbook or a team the sheet stays open.
        if (m_model->applyBulkSystems(m_bulkSystemDraftText) && m_bulkSheet)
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

void ButtonPanelSystemPickerModal::presentRenameSheet(const Play& play)
{
    presentSheet(new RenameTextSheet(
        QStringLiteral("marking.editar.nombre.del.sistema"), play.name, QStringLiteral("Guardar"),
        {}, [this, play](const QString& name) { m_model->renameSystem(play, name); }, this));
}

void ButtonPanelSystemPickerModal::presentCreateTeamSheet()
{
    presentSheet(PlayLibraryMetadataViewFactory::shared().makeCreateMetadataSheet(
        PlayLibraryMetadataCatalog::Kind::team, {},
        [this](const QString& value) {
            m_model->registerNewMetadataValue(value, PlayLibraryMetadataCatalog::Kind::team);
        },
        this));
}

void ButtonPanelSystemPickerModal::presentDeleteAlert(const Play& play)
{
    if (m_deleteAlert)
        m_deleteAlert->close();
    auto* alert = new QMessageBox(this);
    alert->setObjectName(QStringLiteral("deleteSystemAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowModality(Qt::WindowModal);
    alert->setText(
        localizedAppFormat(QStringLiteral("marking.confirmar.eliminar.nombre.fmt"), {play.name}));
    alert->setInformativeText(localizedAppString(
        QStringLiteral("marking.se.borrara.de.biblioteca.las.marcas.ya.guardadas")));
    QPushButton* remove = alert->addButton(localizedAppString(QStringLiteral("marking.eliminar")),
                                           QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmDeleteSystem"));
    alert->addButton(QMessageBox::Cancel);
    const QUuid playId = play.id;
    connect(remove, &QPushButton::clicked, this, [this, playId] { m_model->deleteSystem(playId); });
    m_deleteAlert = alert;
    alert->open();
}
