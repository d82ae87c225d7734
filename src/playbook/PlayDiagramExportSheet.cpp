#include "playbook/PlayDiagramExportSheet.h"

#include "platform/Localization.h"
#include "playbook/PlayDiagramExportOptionsPanel.h"
#include "playbook/PlayDiagramExportOptionsPanelTexts.h"
#include "storage/PersistenceManager.h"
#include "ui/ModalSheetFrame.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

PlaybookPlaySearch storeSearch(PersistenceManager& store)
{
    PersistenceManager* persistence = &store;
    return [persistence](const QUuid& playId) -> std::optional<Play> {
        if (auto found = persistence->findPlaybookContainingPlay(playId))
            return found->second;
        return std::nullopt;
    };
}

} // namespace

PlayDiagramExportSheet::PlayDiagramExportSheet(DiagramExportSheetInputs inputs,
                                               PersistenceManager& store, QWidget* parent)
    : PlayDiagramExportSheet(std::move(inputs), storeSearch(store), parent)
{
}

PlayDiagramExportSheet::PlayDiagramExportSheet(DiagramExportSheetInputs inputs,
                                               PlaybookPlaySearch searchStore, QWidget* parent)
    : ModalSheet(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("playDiagramExportSheet"));
    m_configuration.scope = m_inputs.selectedPlayId
                                ? PlayDiagramExportScope::play(*m_inputs.selectedPlayId)
                                : PlayDiagramExportScope::entirePlaybook();
    const QList<PlayDiagramExportFormat>& offered = m_inputs.availableFormats;
    m_configuration.format = offered.contains(m_inputs.initialFormat) ? m_inputs.initialFormat
                             : offered.isEmpty()                      ? PlayDiagramExportFormat::pdf
                                                                      : offered.first();

    auto* layout = new ModalSheetLayout(480, 640, this);
    m_header = new ModalHeader(QString(), QString(), layout);
    layout->addContent(m_header);

    PlayDiagramExportOptionsPanelInputs panel;
    panel.document = m_inputs.document;
    panel.libraryDocument = m_inputs.libraryDocument;
    panel.selectedPlayId = m_inputs.selectedPlayId;
    panel.pdfOptionsMaxHeight = 380;
    panel.availableFormats = m_inputs.availableFormats;
    panel.showsScopePicker = true;
    panel.prefersPlaybookScopeFirst = false;
    panel.expandPDFOptionsSections = false;
    PlayDiagramExportConfiguration& c = m_configuration;
    panel.scope = UiBinding<PlayDiagramExportScope>::of(c.scope);
    panel.format = UiBinding<PlayDiagramExportFormat>::of(c.format);
    panel.pdfSettings = UiBinding<PlayDiagramPDFExportSettings>::of(c.pdfSettings);
    panel.playbackSpeed = UiBinding<double>::of(c.playbackSpeed);
    panel.videoSettings = UiBinding<PlayDiagramVideoExportSettings>::of(c.videoSettings);
    panel.appState = m_inputs.appState;
    panel.searchStore = std::move(searchStore);
    m_panel = new PlayDiagramExportOptionsPanel(std::move(panel), layout);
    layout->addContent(m_panel);
    layout->contentLayout()->addStretch(1);

    ModalFooterConfig footer;
    footer.onCancel = [this] { cancelFromKeyboard(); };
    footer.primaryTitle = exportFormatActionTitle(m_configuration.format);
    footer.onPrimary = [this] { submitExport(); };
    m_footer = new ModalFooter(std::move(footer), layout);
    layout->addContent(m_footer);
    setSheetLayout(layout);

    connect(m_panel, &PlayDiagramExportOptionsPanel::valuesChanged, this, [this] { refresh(); });
    connect(m_panel, &PlayDiagramExportOptionsPanel::linkedClipCountChanged, this,
            [this] { refresh(); });
    refresh();
}

QString PlayDiagramExportSheet::headerTitle() const
{
    if (m_inputs.availableFormats == playDiagramVideoExportFormats())
        return exportFormatTitle(m_configuration.format);
    switch (m_configuration.format) {
    case PlayDiagramExportFormat::pdf:
        return localizedAppString(QStringLiteral("diagram.exportar.pdf"));
    case PlayDiagramExportFormat::animatedDiagram:
        return localizedAppString(QStringLiteral("diagram.exportar.diagrama.en.movimiento"));
    case PlayDiagramExportFormat::animatedPlusVideo:
        return localizedAppString(QStringLiteral("diagram.exportar.diagrama.video"));
    case PlayDiagramExportFormat::linkedVideo:
        break;
    }
    return localizedAppString(QStringLiteral("diagram.exportar.jugada.en.video"));
}

int PlayDiagramExportSheet::linkedClipCount() const
{
    return m_panel->linkedClipCount();
}

bool PlayDiagramExportSheet::canExportAnimationWithClips() const
{
    return m_panel->canCombineAnimationWithClips();
}

bool PlayDiagramExportSheet::exportButtonDisabled() const
{
    const bool playScope = m_configuration.scope.kind == PlayDiagramExportScope::Kind::play;
    switch (m_configuration.format) {
    case PlayDiagramExportFormat::pdf:
        return m_panel->scopePlays().isEmpty();
    case PlayDiagramExportFormat::animatedDiagram:
        return !anyPlayHasTwoSteps(m_panel->scopePlays());
    case PlayDiagramExportFormat::animatedPlusVideo:
        return !canExportAnimationWithClips();
    case PlayDiagramExportFormat::linkedVideo:
        break;
    }
    return !playScope || linkedClipCount() < 1;
}

void PlayDiagramExportSheet::submitExport()
{
    if (exportButtonDisabled())
        return;
    if (m_inputs.onExport)
        m_inputs.onExport(m_configuration);
}

void PlayDiagramExportSheet::refreshLinkedClipCount()
{
    m_panel->refreshLinkedClipCount();
    refresh();
}

void PlayDiagramExportSheet::ensureAvailableFormat()
{
    const QList<PlayDiagramExportFormat>& offered = m_inputs.availableFormats;
    if (offered.contains(m_configuration.format))
        return;
    m_configuration.format = offered.isEmpty() ? PlayDiagramExportFormat::pdf : offered.first();
    m_panel->refresh();
    refresh();
}

void PlayDiagramExportSheet::cancelFromKeyboard()
{
    if (m_inputs.onCancel)
        m_inputs.onCancel();
    else
        dismiss();
}

void PlayDiagramExportSheet::showEvent(QShowEvent* event)
{
    ensureAvailableFormat();
    ModalSheet::showEvent(event);
}

void PlayDiagramExportSheet::refresh()
{
    const QString title = headerTitle();
    setWindowTitle(title);
    m_header->titleLabel()->setText(title);
    if (QLabel* subtitle = m_header->subtitleLabel())
        subtitle->setText(exportFormatSubtitle(m_configuration.format));
    if (QPushButton* primary = m_footer->primaryButton())
        primary->setText(exportFormatActionTitle(m_configuration.format));
    m_footer->setPrimaryDisabled(exportButtonDisabled());
}
