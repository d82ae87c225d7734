#include "export/ClipsExportSheet.h"

#include "export/ExportOptions.h"
#include "export/ExportProgressModal.h"
#include "platform/Localization.h"
#include "state/AppState.h"
#include "ui/ModalCards.h"
#include "ui/ModalSheetFrame.h"
#include "ui/ModalStates.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One mode as a card: a tick, the mode's symbol and its two lines. A press chooses it.
class ExportModeCard : public ModalCardFrame {
public:
    ExportModeCard(ExportMode mode, std::function<void()> action, QWidget* parent)
        : ModalCardFrame(10, parent), m_action(std::move(action))
    {
        setObjectName(QStringLiteral("exportModeCard_") + storedText(mode));
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(exportModeTitle(mode));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        m_tick = new UiSymbolView(QStringLiteral("circle"), uiColor(UiColor::secondary), 16, 20, this);
        row->addWidget(m_tick);
        m_symbol = new UiSymbolView(exportModeSymbolName(mode), uiColor(UiColor::secondary),
                                    uiTextStylePixelSize(UiTextStyle::body), 20, this);
        row->addWidget(m_symbol);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(makeStyledLabel(exportModeTitle(mode), uiFont(UiTextStyle::subheadline),
                                         uiColor(UiColor::primary)));
        texts->addWidget(makeStyledLabel(exportModeDetail(mode), uiFont(UiTextStyle::caption),
                                         uiColor(UiColor::secondary), true));
        row->addLayout(texts, 1);
    }

    void setChosen(bool chosen)
    {
        const QColor accent = uiColor(UiColor::accent);
        const QColor secondary = uiColor(UiColor::secondary);
        m_tick->setSymbol(chosen ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"));
        m_tick->setColor(chosen ? accent : secondary);
        m_symbol->setColor(chosen ? accent : secondary);
        setBackground(chosen ? uiColorWithOpacity(accent, 0.1) : uiColor(UiColor::controlBackground));
        setOutline(chosen ? uiColorWithOpacity(accent, 0.2) : QColor(Qt::transparent));
        setProperty("chosen", chosen);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_action();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space)
            m_action();
        else
            ModalCardFrame::keyPressEvent(event);
    }

private:
    std::function<void()> m_action;
    UiSymbolView* m_tick;
    UiSymbolView* m_symbol;
};

QLabel* sectionHeader(const QString& key, QWidget* parent)
{
    QFont font = uiFont(UiTextStyle::caption);
    font.setWeight(QFont::DemiBold);
    return makeStyledLabel(localizedAppString(key), font, uiColor(UiColor::secondary), false, parent);
}

// A section: its header over its content.
QWidget* section(const QString& key, QWidget* content, int spacing, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(sectionHeader(key, box));
    column->addWidget(content);
    return box;
}

// The content inset by 12 on the control background, rounded.
ModalCardFrame* sectionCard(QWidget* parent)
{
    auto* card = new ModalCardFrame(10, parent);
    card->setBackground(uiColor(UiColor::controlBackground));
    return card;
}

// The look of the callout and the status panel.
ModalCardFrame* box(QWidget* parent)
{
    auto* frame = new ModalCardFrame(10, parent);
    frame->setBackground(uiColorWithOpacity(uiColor(UiColor::secondary), 0.08));
    return frame;
}

QCheckBox* toggle(const QString& key, const QString& name, QWidget* parent)
{
    auto* check = new QCheckBox(localizedAppString(key), parent);
    check->setObjectName(name);
    return check;
}

} // namespace

ClipsExportSheet::ClipsExportSheet(AppState& store, PersistenceManager& persistence,
                                   ClipsExportSheetInputs inputs,
                                   ClipsExportSheetServices services, QWidget* parent)
    : ModalSheet(parent), m_store(store), m_model(std::move(inputs)), m_services(services),
      m_run(new ClipsExportRunController(m_model, store, persistence, services.run, this))
{
    setObjectName(QStringLiteral("clipsExportSheet"));
    m_model.update([&](ClipsExportSheetState& state) {
        applyExportPreferences(state, store.exportPreferences());
    });
    auto* body = new ModalSheetLayout(480, 520, this);
    body->addContent(new ModalHeader(QStringLiteral("production.exportar"),
                                     clipsExportSubtitle(m_model.inputs().list), body));
    body->addContent(buildModeSection());
    body->addContent(buildFormatSection());
    body->addContent(buildTitlesSection());
    body->addContent(buildFolderSection());
    body->addContent(buildBoxes());
    auto* spacer = new QWidget(body);
    spacer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    body->addContent(spacer, 1);
    ModalFooterConfig footer;
    footer.cancelTitle = QStringLiteral("production.cancelar");
    footer.onCancel = [this] {
        if (!m_model.state().exportInProgress)
            closeSheet();
    };
    footer.primaryTitle = QStringLiteral("production.exportar.2");
    footer.onPrimary = [this] { startExport(); };
    m_footer = new ModalFooter(footer, body);
    body->addContent(m_footer);
    setSheetLayout(body);
    connect(&m_model, &ClipsExportSheetModel::changed, this, &ClipsExportSheet::refresh);
    refresh();
}

ClipsExportSheet::~ClipsExportSheet()
{
    // The progress sheet's callbacks reach this sheet.
    delete m_progress;
}

QWidget* ClipsExportSheet::buildModeSection()
{
    auto* cards = new QWidget;
    auto* column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const ExportMode mode : allExportModes()) {
        auto* card = new ExportModeCard(mode, [this, mode] {
            m_model.update([mode](ClipsExportSheetState& s) { s.exportMode = mode; });
        }, cards);
        column->addWidget(card);
        m_modeCards << card;
    }
    return section(QStringLiteral("production.tipo.de.exportacion"), cards, 8, nullptr);
}

QWidget* ClipsExportSheet::buildFormatSection()
{
    auto* card = sectionCard(nullptr);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    auto* pickers = new QGridLayout;
    pickers->setHorizontalSpacing(8);
    pickers->setVerticalSpacing(12);
    pickers->setColumnStretch(1, 1);
    column->addLayout(pickers);
    const auto picker = [&](const QString& key, QComboBox* combo) {
        auto* label = new QLabel(localizedAppString(key), card);
        label->setBuddy(combo);
        combo->setAccessibleName(label->text());
        const int row = pickers->rowCount();
        pickers->addWidget(label, row, 0);
        pickers->addWidget(combo, row, 1);
    };
    m_resolution = new QComboBox(card);
    m_resolution->setObjectName(QStringLiteral("exportResolutionPicker"));
    for (const ExportResolution resolution : allExportResolutions())
        m_resolution->addItem(exportResolutionLabel(resolution), int(resolution));
    picker(QStringLiteral("production.resolucion"), m_resolution);
    m_bitrate = new QComboBox(card);
    m_bitrate->setObjectName(QStringLiteral("exportBitratePicker"));
    for (const ExportBitrate bitrate : allExportBitrates())
        m_bitrate->addItem(exportBitrateTitle(bitrate), int(bitrate));
    picker(QStringLiteral("app.bitrate"), m_bitrate);
    m_mute = toggle(QStringLiteral("production.exportar.sin.audio.mute"),
                    QStringLiteral("exportMuteToggle"), card);
    column->addWidget(m_mute);
    m_summary = new QWidget(card);
    m_summaryHolder = new QVBoxLayout(m_summary);
    m_summaryHolder->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_summary);

    connect(m_resolution, &QComboBox::activated, this, [this](int index) {
        const auto value = ExportResolution(m_resolution->itemData(index).toInt());
        m_model.update([value](ClipsExportSheetState& s) { s.exportResolution = value; });
    });
    connect(m_bitrate, &QComboBox::activated, this, [this](int index) {
        const auto value = ExportBitrate(m_bitrate->itemData(index).toInt());
        m_model.update([value](ClipsExportSheetState& s) { s.exportBitrate = value; });
    });
    bindToggle(m_mute, &ClipsExportSheetState::exportMute);
    return section(QStringLiteral("production.formato.de.video"), card, 10, nullptr);
}

QWidget* ClipsExportSheet::buildTitlesSection()
{
    auto* card = sectionCard(nullptr);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    m_category = toggle(QStringLiteral("production.incluir.nombre.de.la.categoria"),
                        QStringLiteral("exportCategoryToggle"), card);
    m_descriptors = toggle(QStringLiteral("production.anadir.descriptores.seleccionados"),
                           QStringLiteral("exportDescriptorsToggle"), card);
    m_notes = toggle(QStringLiteral("production.anadir.notas"), QStringLiteral("exportNotesToggle"),
                     card);
    for (QCheckBox* check : {m_category, m_descriptors, m_notes}) {
        check->setFont(uiFont(UiTextStyle::subheadline));
        column->addWidget(check);
    }
    m_montageCaption = makeStyledLabel(
        localizedAppString(QStringLiteral("production.con.titulos.activados.el.montaje.tarda.mas.cada.")),
        uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), true, card);
    m_montageCaption->setObjectName(QStringLiteral("exportMontageCaption"));
    column->addWidget(m_montageCaption);
    bindToggle(m_category, &ClipsExportSheetState::exportIncludeCategoryName);
    bindToggle(m_descriptors, &ClipsExportSheetState::exportIncludeDescriptors);
    bindToggle(m_notes, &ClipsExportSheetState::exportIncludeNotes);
    return section(QStringLiteral("production.titulos.en.el.video"), card, 10, nullptr);
}

void ClipsExportSheet::bindToggle(QCheckBox* check, bool ClipsExportSheetState::*option)
{
    connect(check, &QCheckBox::toggled, this, [this, option](bool on) {
        m_model.update([option, on](ClipsExportSheetState& s) { s.*option = on; });
    });
}

QWidget* ClipsExportSheet::buildFolderSection()
{
    auto* card = sectionCard(nullptr);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    m_folderSymbol = new UiSymbolView(QStringLiteral("folder"), uiColor(UiColor::accent), 16, 20, card);
    row->addWidget(m_folderSymbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_folderName = new ElidedLabel(QString(), Qt::ElideRight, card);
    m_folderName->setObjectName(QStringLiteral("exportFolderName"));
    m_folderName->setFont(uiFont(UiTextStyle::subheadline));
    texts->addWidget(m_folderName);
    m_folderPath = new ElidedLabel(QString(), Qt::ElideMiddle, card);
    m_folderPath->setObjectName(QStringLiteral("exportFolderPath"));
    m_folderPath->setFont(uiFont(UiTextStyle::caption));
    m_folderPath->setTextColor(uiColor(UiColor::secondary));
    texts->addWidget(m_folderPath);
    row->addLayout(texts, 1);
    m_choose = new QPushButton(localizedAppString(QStringLiteral("production.elegir")), card);
    m_choose->setObjectName(QStringLiteral("exportChooseFolder"));
    applyButtonLook(m_choose, UiButtonLook::bordered);
    row->addWidget(m_choose);
    connect(m_choose, &QPushButton::clicked, this, &ClipsExportSheet::chooseDestinationFolder);
    return section(QStringLiteral("production.carpeta.de.destino"), card, 10, nullptr);
}

QWidget* ClipsExportSheet::buildBoxes()
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_callout = box(holder);
    m_callout->setObjectName(QStringLiteral("exportValidationCallout"));
    auto* calloutRow = new QHBoxLayout(m_callout);
    calloutRow->setContentsMargins(12, 12, 12, 12);
    calloutRow->setSpacing(8);
    calloutRow->addWidget(new UiSymbolView(QStringLiteral("info.circle"), uiColor(UiColor::secondary),
                                           12, 0, m_callout),
                          0, Qt::AlignTop);
    m_calloutText = makeStyledLabel(QString(), uiFont(UiTextStyle::caption),
                                    uiColor(UiColor::secondary), true, m_callout);
    calloutRow->addWidget(m_calloutText, 1);
    column->addWidget(m_callout);

    m_status = box(holder);
    m_status->setObjectName(QStringLiteral("exportStatusPanel"));
    auto* statusRow = new QHBoxLayout(m_status);
    statusRow->setContentsMargins(12, 12, 12, 12);
    statusRow->setSpacing(8);
    m_statusSpinner = new BusySpinner(16, m_status);
    statusRow->addWidget(m_statusSpinner);
    m_statusSymbol = new UiSymbolView(QStringLiteral("checkmark.circle.fill"), QColor(Qt::green), 14, 0,
                                      m_status);
    statusRow->addWidget(m_statusSymbol);
    m_statusText = makeStyledLabel(QString(), uiFont(UiTextStyle::caption),
                                   uiColor(UiColor::secondary), true, m_status);
    m_statusText->setTextFormat(Qt::PlainText);
    statusRow->addWidget(m_statusText, 1);
    column->addWidget(m_status);
    return holder;
}

QPushButton* ClipsExportSheet::exportButton() const
{
    return m_footer->primaryButton();
}

QPushButton* ClipsExportSheet::cancelButton() const
{
    return m_footer->cancelButton();
}

QWidget* ClipsExportSheet::modeCard(ExportMode mode) const
{
    return m_modeCards.value(allExportModes().indexOf(mode));
}

void ClipsExportSheet::refresh()
{
    const ClipsExportSheetState& state = m_model.state();
    const ProductionList& list = m_model.inputs().list;
    refreshModeCards();
    m_resolution->setCurrentIndex(m_resolution->findData(int(state.exportResolution)));
    m_bitrate->setCurrentIndex(m_bitrate->findData(int(state.exportBitrate)));
    for (const auto& [check, value] :
         {std::pair{m_mute, state.exportMute}, std::pair{m_category, state.exportIncludeCategoryName},
          std::pair{m_descriptors, state.exportIncludeDescriptors},
          std::pair{m_notes, state.exportIncludeNotes}}) {
        const QSignalBlocker quiet(check);
        check->setChecked(value);
    }
    refreshSummary();
    m_montageCaption->setVisible(showsMontageTitlesCaption(state));
    refreshFolder();
    refreshBoxes();
    m_footer->setPrimaryDisabled(isClipsExportDisabled(list, state));
    m_footer->cancelButton()->setEnabled(!state.exportInProgress);
    m_choose->setEnabled(!state.exportInProgress);
    refreshProgress();
}

void ClipsExportSheet::refreshModeCards()
{
    const QList<ExportMode> modes = allExportModes();
    for (qsizetype i = 0; i < m_modeCards.size(); ++i)
        static_cast<ExportModeCard*>(m_modeCards[i])->setChosen(modes[i] == m_model.state().exportMode);
}

void ClipsExportSheet::refreshSummary()
{
    const QList<ModalSummaryLabel> labels =
        clipsExportSummaryLabels(m_model.inputs().list, m_model.state());
    const bool same = labels.size() == m_shownSummary.size() &&
                      std::equal(labels.begin(), labels.end(), m_shownSummary.begin(),
                                 [](const ModalSummaryLabel& a, const ModalSummaryLabel& b) {
                                     return a.text == b.text && a.systemImage == b.systemImage;
                                 });
    if (same && m_summaryHolder->count() > 0)
        return;
    m_shownSummary = labels;
    while (QLayoutItem* item = m_summaryHolder->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* shown = new ModalSummaryLabels(labels, m_summary);
    shown->setObjectName(QStringLiteral("exportSummaryLabels"));
    m_summaryHolder->addWidget(shown);
    shown->show();
    m_summary->setVisible(!labels.isEmpty());
}

void ClipsExportSheet::refreshFolder()
{
    const std::optional<QString>& folder = m_model.state().exportDestinationURL;
    m_folderSymbol->setColor(folder ? uiColor(UiColor::accent) : uiSystemOrange());
    if (folder) {
        const QString name = QFileInfo(QDir::cleanPath(*folder)).fileName();
        m_folderName->setText(name.isEmpty() ? *folder : name);
        m_folderPath->setText(QDir::toNativeSeparators(*folder));
    } else {
        m_folderName->setText(localizedAppString(QStringLiteral("production.sin.carpeta.seleccionada")));
        m_folderPath->setText(localizedAppString(
            QStringLiteral("production.elige.donde.guardar.los.archivos.exportados")));
    }
}

void ClipsExportSheet::refreshBoxes()
{
    const ClipsExportSheetState& state = m_model.state();
    const std::optional<QString> validation =
        clipsExportValidationMessage(m_model.inputs().list, state);
    m_callout->setVisible(validation.has_value());
    if (validation)
        m_calloutText->setText(localizedIfKey(*validation));
    const bool showStatus = state.exportStatusMessage && !state.exportProgressVisible;
    m_status->setVisible(showStatus);
    if (!showStatus)
        return;
    m_statusText->setText(*state.exportStatusMessage);
    // The text wraps at the width the row gets once it shows (a long folder name takes two
    // lines): the row is made as tall as the wrapped text.
    if (QLayout* sheetLayout = layout())
        sheetLayout->activate();
    m_statusText->setMinimumHeight(m_statusText->heightForWidth(m_statusText->width()));
    const ClipsExportStatusSign sign = clipsExportStatusSign(state);
    m_statusSpinner->setVisible(sign == ClipsExportStatusSign::spinner);
    m_statusSymbol->setVisible(sign != ClipsExportStatusSign::spinner);
    if (sign == ClipsExportStatusSign::warning) {
        m_statusSymbol->setSymbol(QStringLiteral("exclamationmark.triangle"));
        m_statusSymbol->setColor(uiSystemOrange());
    } else {
        m_statusSymbol->setSymbol(QStringLiteral("checkmark.circle.fill"));
        m_statusSymbol->setColor(QColor(0x34, 0xC7, 0x59));
    }
}

void ClipsExportSheet::refreshProgress()
{
    const ClipsExportSheetState& state = m_model.state();
    if (!state.exportProgressVisible) {
        if (m_progress) {
            m_progress->hide();
            m_progress->deleteLater();
            m_progress = nullptr;
        }
        return;
    }
    ExportProgressFields fields;
    fields.listName = m_model.inputs().list.name;
    fields.modeTitle = localizedAppString(state.exportMode == ExportMode::montage
                                              ? QStringLiteral("production.exportando.montaje")
                                              : QStringLiteral("production.exportando.clips"));
    fields.caption = state.exportProgressCaption;
    fields.statusMessage = state.exportStatusMessage.value_or(
        localizedAppString(QStringLiteral("production.preparando.exportacion")));
    fields.inProgress = state.exportInProgress;
    fields.progress = state.exportProgress;
    fields.canCancel = state.exportInProgress && !state.exportCancellationRequested;
    fields.outcome = state.exportInProgress ? std::nullopt : state.exportOutcome;
    fields.onDismiss = [this] { closeProgress(); };
    fields.onReveal = [this] { revealExportResult(); };
    fields.onCancel = [this] { requestCancellation(); };
    if (m_progress) {
        m_progress->setFields(fields);
        return;
    }
    m_progress = new ExportProgressModal(fields, this);
    m_progress->present();
}

void ClipsExportSheet::chooseDestinationFolder()
{
    ExportFolderChooser& chooser =
        m_services.folderChooser ? *m_services.folderChooser : defaultExportFolderChooser();
    const QString start = m_model.state().exportDestinationURL.value_or(
        resolvedExportDestinationFolder(m_store.exportPreferences()));
    QPointer<ClipsExportSheet> self(this);
    chooser.chooseFolder(this, start, [self](std::optional<QString> folder) {
        if (!self || !folder || folder->isEmpty())
            return;
        const QString path = QDir::cleanPath(*folder);
        self->m_model.update([&](ClipsExportSheetState& s) { s.exportDestinationURL = path; });
        ExportPreferences preferences = self->m_store.exportPreferences();
        preferences.defaultDestinationPath = path;
        self->m_store.setExportPreferences(preferences);
    });
}

void ClipsExportSheet::startExport()
{
    if (isClipsExportDisabled(m_model.inputs().list, m_model.state()))
        return;
    m_run->startExport();
}

void ClipsExportSheet::closeProgress()
{
    m_model.update([](ClipsExportSheetState& s) {
        s.exportProgressVisible = false;
        s.exportCompletionURL.reset();
        s.exportProgress.reset();
        s.exportProgressCaption.clear();
        s.exportCancellationRequested = false;
    });
    closeSheet();
}

void ClipsExportSheet::revealExportResult()
{
    const ClipsExportSheetState& state = m_model.state();
    const std::optional<QString> shown =
        state.exportCompletionURL ? state.exportCompletionURL : state.exportDestinationURL;
    if (shown) {
        ExportFileRevealer& revealer =
            m_services.revealer ? *m_services.revealer : defaultExportFileRevealer();
        revealer.reveal(*shown);
    }
    closeSheet();
}

void ClipsExportSheet::requestCancellation()
{
    m_run->requestCancellation();
}

void ClipsExportSheet::cancelFromKeyboard()
{
    if (!m_model.state().exportInProgress)
        closeSheet();
}

void ClipsExportSheet::closeSheet()
{
    if (m_closed)
        return;
    m_closed = true;
    dismiss();
}

ClipsExportSheet* presentClipsExportSheet(AppState& store, PersistenceManager& persistence,
                                          ClipsExportSheetInputs inputs, QWidget* parent,
                                          std::function<void()> onClosed,
                                          ClipsExportSheetServices services)
{
    auto* sheet = new ClipsExportSheet(store, persistence, std::move(inputs), services, parent);
    QObject::connect(sheet, &QDialog::finished, sheet, [sheet, onClosed] {
        if (onClosed)
            onClosed();
        sheet->deleteLater();
    });
    sheet->present();
    return sheet;
}
