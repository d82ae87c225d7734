#include "buttonpanel/ButtonPanelPickerModalFrame.h"
#include "buttonpanel/ButtonPanelDesignParts.h"

#include "buttonpanel/FlowLayout.h"
#include "buttonpanel/PickerChrome.h"
#include "buttonpanel/PlayLibraryMetadataViews.h"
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
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

PickerPaletteButton::Config pickerTileConfig(const QString& title, const QString& colorHex)
{
    PickerPaletteButton::Config config;
    config.title = title;
    config.colorHex = colorHex;
    config.foregroundHex = QStringLiteral("#FFFFFF");
    config.minWidth = kPickerTileMinWidth;
    config.height = kPickerTileHeight;
    return config;
}

PickerPaletteButton::Config usedPickerTileConfig(const DynamicPaletteEntry& entry)
{
    PickerPaletteButton::Config config = pickerTileConfig(entry.displayName, entry.colorHex);
    config.showsUsedBadge = true;
    return config;
}

ButtonPanelPickerModalFrame::ButtonPanelPickerModalFrame(const QString& objectName,
                                                         const QString& titleKey,
                                                         const QString& subtitleKey,
                                                         QWidget* parent)
    : QWidget(parent), m_content(new QWidget), m_column(new QVBoxLayout(m_content))
{
    setObjectName(objectName);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    m_column->addWidget(new ModalHeader(titleKey, subtitleKey, m_content));
}

void ButtonPanelPickerModalFrame::finishFrame(Setup setup)
{
    m_setup = std::move(setup);
    QWidget* content = m_content;

    auto* teamRow = new QHBoxLayout;
    teamRow->setSpacing(12);
    teamRow->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("marking.equipo")),
                                       uiFont(UiTextStyle::subheadline),
                                       uiColor(UiColor::secondary), false, content));
    m_teamPicker = makePickerTeamFilter(
        *m_setup.memory, [this] { presentCreateTeamSheet(); }, content);
    teamRow->addWidget(m_teamPicker);
    teamRow->addStretch();
    m_column->addLayout(teamRow);

    const PickerCreationRow creation = makePickerCreationRow(
        m_setup.createKey, m_setup.fromTextName, m_setup.createName, m_setup.onNameFilter, content);
    m_fromText = creation.fromText;
    m_create = creation.create;
    m_nameSearch = creation.nameSearch;
    connect(m_fromText, &QPushButton::clicked, this, &ButtonPanelPickerModalFrame::openBulkSheet);
    connect(m_create, &QPushButton::clicked, this, [this] { m_setup.onCreate(); });
    m_column->addLayout(creation.layout);

    m_list = new QStackedWidget(content);
    auto* messagePage = new QWidget(m_list);
    auto* messages = new QVBoxLayout(messagePage);
    messages->setContentsMargins(0, 0, 0, 0);
    messages->setSpacing(8);
    m_message = makeStyledLabel({}, uiFont(UiTextStyle::subheadline), uiColor(UiColor::secondary),
                                true, messagePage);
    m_message->setObjectName(m_setup.messageName);
    messages->addWidget(m_message);
    m_detail = makeStyledLabel({}, uiFont(UiTextStyle::caption), uiColor(UiColor::tertiary), true,
                               messagePage);
    messages->addWidget(m_detail);
    messages->addStretch();
    m_list->addWidget(messagePage);
    m_scroll = new QScrollArea(m_list);
    m_scroll->setObjectName(m_setup.scrollName);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->addWidget(m_scroll);
    m_column->addWidget(m_list, 1);

    auto* bottomRow = new QHBoxLayout;
    bottomRow->setSpacing(12);
    m_colorWell = new HexColorWellView(m_setup.newEntryColorHex, content);
    m_colorWell->setObjectName(m_setup.colorWellName);
    m_colorWell->setFixedSize(28, 28);
    m_colorWell->setToolTip(
        localizedAppString(QStringLiteral("marking.color.en.la.rejilla.dinamica")));
    m_colorWell->setAccessibleName(m_colorWell->toolTip());
    connect(m_colorWell, &HexColorWellView::colorHexChanged, this,
            [this](const QString& hex) { m_setup.onNewEntryColorHex(hex); });
    bottomRow->addWidget(m_colorWell);
    bottomRow->addStretch();
    m_cancel = makePickerButton(QStringLiteral("marking.cancelar"), UiButtonLook::bordered,
                                m_setup.cancelName, content);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_setup.onCancel(); });
    bottomRow->addWidget(m_cancel);
    m_column->addLayout(bottomRow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* chrome = new ButtonPanelPickerModalChrome(this);
    chrome->setContent(m_content);
    layout->addWidget(chrome);
    setFixedSize(chrome->size());
}

void ButtonPanelPickerModalFrame::refreshFrame(const QStringList& teamOptions, const QString& team,
                                               const QString& newEntryColorHex)
{
    m_teamPicker->setOptions(teamOptions);
    // The team whose entries the list shows, also when it comes from the analysis.
    m_teamPicker->setSelection(team);
    if (m_colorWell->colorHex() != newEntryColorHex)
        m_colorWell->setColorHex(newEntryColorHex);
}

void ButtonPanelPickerModalFrame::clearList()
{
    for (PickerPaletteButton* tile : std::as_const(m_usedTiles) + m_sectionTiles)
        tile->hide();
    m_usedTiles.clear();
    m_sectionTiles.clear();
    m_sectionTitle = nullptr;
    m_sectionFlowHost = nullptr;
    if (QWidget* old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
}

void ButtonPanelPickerModalFrame::showListMessage(const QString& message, const QString& detail)
{
    m_message->setText(message);
    m_detail->setText(detail);
    m_detail->setVisible(!detail.isEmpty());
    m_list->setCurrentIndex(0);
}

void ButtonPanelPickerModalFrame::showLists(const QList<DynamicPaletteEntry>& used,
                                            const UsedTileFactory& makeUsedTile,
                                            const QString& title, qsizetype sectionCount,
                                            const SectionTileFactory& makeSectionTile)
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(16);
    if (!used.isEmpty()) {
        column->addWidget(
            makeStyledLabel(localizedAppString(QStringLiteral("marking.en.este.partido")),
                            pickerSemiboldFont(UiTextStyle::subheadline),
                            uiColor(UiColor::secondary), false, host));
        auto* flowHost = new QWidget(host);
        flowHost->setObjectName(m_setup.usedFlowName);
        auto* flow = new FlowLayout(10, flowHost);
        for (const DynamicPaletteEntry& entry : used) {
            PickerPaletteButton* tile = makeUsedTile(entry, flowHost);
            flow->addWidget(tile);
            m_usedTiles.append(tile);
        }
        column->addWidget(flowHost);
    }
    if (sectionCount > 0) {
        if (!used.isEmpty()) {
            QWidget* divider = makeSeparatorLine(host);
            if (!m_setup.dividerName.isEmpty())
                divider->setObjectName(m_setup.dividerName);
            column->addWidget(divider);
        }
        m_sectionTitle = makeStyledLabel(title, pickerSemiboldFont(UiTextStyle::subheadline),
                                         uiColor(UiColor::secondary), false, host);
        m_sectionTitle->setObjectName(m_setup.sectionTitleName);
        column->addWidget(m_sectionTitle);
        m_sectionFlowHost = new QWidget(host);
        m_sectionFlowHost->setObjectName(m_setup.sectionFlowName);
        auto* flow = new FlowLayout(10, m_sectionFlowHost);
        for (qsizetype i = 0; i < sectionCount; ++i) {
            PickerPaletteButton* tile = makeSectionTile(i, m_sectionFlowHost);
            flow->addWidget(tile);
            m_sectionTiles.append(tile);
        }
        column->addWidget(m_sectionFlowHost);
    }
    column->addStretch();
    m_scroll->setWidget(host);
    m_list->setCurrentIndex(1);
}

bool ButtonPanelPickerModalFrame::appendSectionTile(
    const std::function<PickerPaletteButton*(QWidget* parent)>& make)
{
    if (!m_sectionFlowHost)
        return false;
    PickerPaletteButton* tile = make(m_sectionFlowHost);
    static_cast<FlowLayout*>(m_sectionFlowHost->layout())->addWidget(tile);
    tile->show();
    m_sectionTiles.append(tile);
    return true;
}

void ButtonPanelPickerModalFrame::presentSheet(ModalSheet* sheet)
{
    if (m_sheet)
        m_sheet->dismiss();
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->present();
}

void ButtonPanelPickerModalFrame::presentCreateTeamSheet()
{
    presentSheet(PlayLibraryMetadataViewFactory::shared().makeCreateMetadataSheet(
        PlayLibraryMetadataCatalog::Kind::team, {},
        [this](const QString& value) { m_setup.onCreateTeam(value); }, this));
}

void ButtonPanelPickerModalFrame::openBulkSheet()
{
    m_bulkDraftText = m_setup.bulkDraftText();
    BulkPickerTextSheet::Config config;
    config.title = m_setup.bulkTitleKey;
    config.subtitle = m_setup.bulkSubtitleKey;
    config.text = m_bulkDraftText;
    config.onTextChanged = [this](const QString& text) { m_bulkDraftText = text; };
    config.secondaryButtonTitle = m_setup.bulkSecondaryKey;
    config.onSecondary = [this] {
        m_bulkDraftText = m_setup.bulkDraftText();
        if (m_bulkSheet)
            m_bulkSheet->setText(m_bulkDraftText);
    };
    config.onApply = [this] {
        if (m_setup.applyBulkText(m_bulkDraftText) && m_bulkSheet)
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

void ButtonPanelPickerModalFrame::presentDeleteConfirmation(const QString& objectName,
                                                            const QString& displayName,
                                                            const QString& informativeText,
                                                            const QString& confirmName,
                                                            std::function<void()> onConfirm)
{
    if (m_deleteAlert)
        m_deleteAlert->close();
    auto* alert = new QMessageBox(this);
    alert->setObjectName(objectName);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowModality(Qt::WindowModal);
    alert->setText(
        localizedAppFormat(QStringLiteral("marking.confirmar.eliminar.nombre.fmt"), {displayName}));
    alert->setInformativeText(informativeText);
    QPushButton* remove = alert->addButton(localizedAppString(QStringLiteral("marking.eliminar")),
                                           QMessageBox::DestructiveRole);
    remove->setObjectName(confirmName);
    alert->addButton(QMessageBox::Cancel);
    connect(remove, &QPushButton::clicked, this, std::move(onConfirm));
    m_deleteAlert = alert;
    alert->open();
}
