#include "settings/ExportPreferencesForm.h"

#include "export/ClipsExportSheetModel.h"
#include "export/ExportOptions.h"
#include "settings/SettingsCards.h"
#include "settings/SettingsEnvironment.h"
#include "ui/ModalCards.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QWidget* makeColumn(QWidget* parent, QVBoxLayout** layout)
{
    auto* column = new QWidget(parent);
    *layout = new QVBoxLayout(column);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(16);
    return column;
}

SettingsSelectableCard* makeModeCard(ExportMode mode, bool selected, QWidget* parent)
{
    const QColor accent = uiColor(UiColor::accent);
    const QColor secondary = uiColor(UiColor::secondary);
    SettingsSelectableCard::Look look;
    look.radius = 10;
    look.selectedFill = uiColorWithOpacity(accent, 0.1);
    look.fill = uiColor(UiColor::controlBackground);
    look.selectedOutline = uiColorWithOpacity(accent, 0.2);
    look.selectedOutlineWidth = 1;
    look.outline = Qt::transparent;
    look.outlineWidth = 0;
    auto* card = new SettingsSelectableCard(look, selected, parent);
    card->setObjectName(QStringLiteral("exportModeCard_") + storedText(mode));
    card->setAccessibleName(exportModeTitle(mode));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    const QColor tint = selected ? accent : secondary;
    row->addWidget(new UiSymbolView(selected ? QStringLiteral("checkmark.circle.fill")
                                             : QStringLiteral("circle"),
                                    tint, uiTextStylePixelSize(UiTextStyle::body), 20, card));
    row->addWidget(new UiSymbolView(exportModeSymbolName(mode), tint,
                                    uiTextStylePixelSize(UiTextStyle::body), 20, card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeStyledLabel(exportModeTitle(mode), uiFont(UiTextStyle::subheadline),
                                     uiColor(UiColor::primary), false, card));
    texts->addWidget(makeStyledLabel(exportModeDetail(mode), uiFont(UiTextStyle::caption),
                                     secondary, true, card));
    row->addLayout(texts, 1);
    card->finishContent();
    return card;
}

QLabel* blockTitle(const char* key, QWidget* parent)
{
    return makeSettingsCaption(settingsText(key), true, false, parent);
}

} // namespace

ExportPreferencesForm::ExportPreferencesForm(const ExportPreferences& preferences,
                                             std::function<void(const ExportPreferences&)> write,
                                             SettingsPanels* panels, QWidget* parent)
    : QWidget(parent), m_preferences(preferences), m_write(std::move(write)), m_panels(panels)
{
    setObjectName(QStringLiteral("exportPreferencesForm"));
    auto* body = new QHBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(20);
    QVBoxLayout* left = nullptr;
    QVBoxLayout* right = nullptr;
    body->addWidget(makeColumn(this, &left), 1, Qt::AlignTop);
    body->addWidget(makeColumn(this, &right), 1, Qt::AlignTop);

    auto* typeBlock = new QWidget(this);
    auto* typeLayout = new QVBoxLayout(typeBlock);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    typeLayout->setSpacing(8);
    typeLayout->addWidget(blockTitle("app.tipo.de.exportacion", typeBlock));
    m_modeLayout = new QVBoxLayout;
    m_modeLayout->setSpacing(8);
    typeLayout->addLayout(m_modeLayout);
    left->addWidget(typeBlock);

    QVBoxLayout* box = nullptr;
    left->addWidget(makeSettingsTitledBox("app.formato.de.video", &box, 12, this));
    m_formatLayout = box;
    auto* menus = new QFormLayout;
    menus->setContentsMargins(0, 0, 0, 0);
    m_resolution = new QComboBox(this);
    m_resolution->setObjectName(QStringLiteral("exportResolutionMenu"));
    for (ExportResolution resolution : allExportResolutions())
        m_resolution->addItem(exportResolutionLabel(resolution), storedText(resolution));
    m_bitrate = new QComboBox(this);
    m_bitrate->setObjectName(QStringLiteral("exportBitrateMenu"));
    for (ExportBitrate bitrate : allExportBitrates())
        m_bitrate->addItem(exportBitrateTitle(bitrate), storedText(bitrate));
    for (auto [key, menu] : {std::pair{"app.resolucion", m_resolution},
                             std::pair{"app.bitrate", m_bitrate}}) {
        auto* label = makeStyledLabel(settingsText(key), uiFont(UiTextStyle::subheadline),
                                      uiColor(UiColor::primary), false, this);
        menu->setFont(uiFont(UiTextStyle::subheadline));
        menu->setAccessibleName(label->text());
        menus->addRow(label, menu);
    }
    box->addLayout(menus);
    connect(m_resolution, &QComboBox::activated, this, [this](int index) {
        change([&](ExportPreferences& p) { p.defaultResolution = allExportResolutions()[index]; });
    });
    connect(m_bitrate, &QComboBox::activated, this, [this](int index) {
        change([&](ExportPreferences& p) { p.defaultBitrate = allExportBitrates()[index]; });
    });
    addToggle(box, "app.exportar.sin.audio.mute", QStringLiteral("exportMuteToggle"),
              &ExportPreferences::defaultMute);
    left->addStretch(1);

    right->addWidget(makeSettingsTitledBox("app.titulos.en.el.video", &box, 10, this));
    addToggle(box, "app.incluir.nombre.de.la.categoria", QStringLiteral("exportCategoryToggle"),
              &ExportPreferences::defaultIncludeCategory);
    addToggle(box, "app.anadir.descriptores.seleccionados",
              QStringLiteral("exportDescriptorsToggle"),
              &ExportPreferences::defaultIncludeDescriptors);
    addToggle(box, "app.anadir.notas", QStringLiteral("exportNotesToggle"),
              &ExportPreferences::defaultIncludeNotes);

    right->addWidget(makeSettingsTitledBox("app.carpeta.de.destino", &box, 12, this));
    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(12);
    folderRow->addWidget(new UiSymbolView(QStringLiteral("folder"), uiColor(UiColor::accent),
                                          uiTextStylePixelSize(UiTextStyle::body), 20, this));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_folderName = makeStyledLabel(QString(), uiFont(UiTextStyle::subheadline),
                                   uiColor(UiColor::primary), false, this);
    m_folderName->setObjectName(QStringLiteral("exportFolderName"));
    m_folderPath = new ElidedLabel(QString(), Qt::ElideMiddle, this);
    m_folderPath->setObjectName(QStringLiteral("exportFolderPath"));
    m_folderPath->setFont(uiFont(UiTextStyle::caption));
    m_folderPath->setTextColor(uiColor(UiColor::secondary));
    lines->addWidget(m_folderName);
    lines->addWidget(m_folderPath);
    folderRow->addLayout(lines, 1);
    auto* choose = new QPushButton(settingsText("app.elegir"), this);
    choose->setObjectName(QStringLiteral("exportChooseFolderButton"));
    applyButtonLook(choose, UiButtonLook::bordered);
    connect(choose, &QPushButton::clicked, this, [this] { chooseDestinationFolder(); });
    folderRow->addWidget(choose);
    box->addLayout(folderRow);
    right->addStretch(1);
    showPreferences();
}

QCheckBox* ExportPreferencesForm::addToggle(QVBoxLayout* layout, const char* key,
                                            const QString& name, bool ExportPreferences::*field)
{
    auto* toggle = new QCheckBox(settingsText(key), this);
    toggle->setObjectName(name);
    toggle->setFont(uiFont(UiTextStyle::subheadline));
    connect(toggle, &QCheckBox::toggled, this,
            [this, field](bool on) { change([&](ExportPreferences& p) { p.*field = on; }); });
    layout->addWidget(toggle);
    m_toggles.append({toggle, field});
    return toggle;
}

void ExportPreferencesForm::change(const std::function<void(ExportPreferences&)>& edit)
{
    ExportPreferences next = m_preferences;
    edit(next);
    m_preferences = next;
    showPreferences();
    if (m_write)
        m_write(next);
}

void ExportPreferencesForm::setPreferences(const ExportPreferences& preferences)
{
    m_preferences = preferences;
    showPreferences();
}

void ExportPreferencesForm::rebuildModeCards()
{
    for (SettingsSelectableCard* card : m_modeCards)
        card->deleteLater();
    m_modeCards.clear();
    for (ExportMode mode : allExportModes()) {
        SettingsSelectableCard* card = makeModeCard(mode, m_preferences.defaultMode == mode, this);
        // Queued: the card that was clicked is replaced by this change.
        connect(card, &QAbstractButton::clicked, this, [this, mode] {
            QMetaObject::invokeMethod(
                this, [this, mode] { change([&](ExportPreferences& p) { p.defaultMode = mode; }); },
                Qt::QueuedConnection);
        });
        m_modeLayout->addWidget(card);
        m_modeCards << card;
    }
}

void ExportPreferencesForm::rebuildSummary()
{
    if (m_summary)
        m_summary->deleteLater();
    m_summary = new ModalSummaryLabels(
        {{exportModeTitle(m_preferences.defaultMode),
          exportModeSymbolName(m_preferences.defaultMode)},
         {exportResolutionLabel(m_preferences.defaultResolution), QStringLiteral("aspectratio")},
         {exportBitrateTitle(m_preferences.defaultBitrate), QStringLiteral("speedometer")}},
        this);
    m_summary->setObjectName(QStringLiteral("exportSummaryLabels"));
    m_formatLayout->addWidget(m_summary);
}

void ExportPreferencesForm::showPreferences()
{
    rebuildModeCards();
    {
        const QSignalBlocker resolution(m_resolution);
        m_resolution->setCurrentIndex(
            int(allExportResolutions().indexOf(m_preferences.defaultResolution)));
        const QSignalBlocker bitrate(m_bitrate);
        m_bitrate->setCurrentIndex(int(allExportBitrates().indexOf(m_preferences.defaultBitrate)));
    }
    for (const auto& [toggle, field] : m_toggles) {
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(m_preferences.*field);
    }
    rebuildSummary();
    const QString folder = resolvedExportDestinationFolder(m_preferences);
    m_folderName->setText(QFileInfo(folder).fileName());
    m_folderPath->setText(QDir::toNativeSeparators(folder));
}

void ExportPreferencesForm::chooseDestinationFolder()
{
    if (!m_panels)
        return;
    const std::optional<QString> chosen = m_panels->chooseFolder(
        settingsText("app.carpeta.de.destino.por.defecto"),
        resolvedExportDestinationFolder(m_preferences));
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = *chosen;
    change([&](ExportPreferences& p) { p.defaultDestinationPath = path; });
}

SettingsSelectableCard* ExportPreferencesForm::modeCard(ExportMode mode) const
{
    const int index = int(allExportModes().indexOf(mode));
    return index >= 0 && index < m_modeCards.size() ? m_modeCards[index] : nullptr;
}

QCheckBox* ExportPreferencesForm::toggle(const QString& objectName) const
{
    return findChild<QCheckBox*>(objectName);
}

QStringList ExportPreferencesForm::summaryTexts() const
{
    QStringList texts;
    if (!m_summary)
        return texts;
    for (QLabel* label : m_summary->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    return texts;
}
