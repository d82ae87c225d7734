#include "playbook/PlayDiagramExportOptionsPanel.h"

#include "diagram/linked/PlayLinkedClipResolver.h"
#include "diagram/mode/PlayDiagramExportScopeNames.h"
#include "diagram/mode/PlaybookExportReferenceReport.h"
#include "diagram/playback/PlayDiagramSpeedLabel.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "playbook/PlayDiagramExportOptionsPanelPDF.h"
#include "playbook/PlayDiagramExportOptionsPanelParts.h"
#include "playbook/PlayDiagramExportOptionsPanelTexts.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const Play* findPlay(const PlaybookDocument& document, const QUuid& id)
{
    const auto found = std::find_if(document.plays.begin(), document.plays.end(),
                                    [&](const Play& play) { return play.id == id; });
    return found == document.plays.end() ? nullptr : &*found;
}

bool outlineHasReferences(const PlaybookExportOutline& outline)
{
    return !outline.chapters.isEmpty() && outline.totalReferenceCount() >= 1;
}

std::optional<QString> defaultLogoChooser(QWidget* parent)
{
    QFileDialog dialog(parent, localizedAppString("diagram.logo.del.equipo"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("PNG (*.png)"), QStringLiteral("JPEG (*.jpg *.jpeg)"),
                           QStringLiteral("%1 (*.png *.jpg *.jpeg *.gif *.bmp *.tif *.tiff *.webp)")
                               .arg(localizedAppString("diagram.imagen.png.jpg.cabecera.pdf"))});
    dialog.setLabelText(QFileDialog::Accept, localizedAppString("app.abrir"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// As tall as its content up to a limit, then it scrolls.
class BoundedScrollArea final : public QScrollArea {
public:
    BoundedScrollArea(int maxHeight, QWidget* parent) : QScrollArea(parent), m_maxHeight(maxHeight)
    {
        setMaximumHeight(maxHeight);
    }

    QSize sizeHint() const override
    {
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return {content.width() + verticalScrollBar()->sizeHint().width(),
                std::min(content.height() + 2 * frameWidth(), m_maxHeight)};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An opened or closed section changes the height the area wants.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    int m_maxHeight;
};

} // namespace

PlayDiagramExportOptionsPanel::PlayDiagramExportOptionsPanel(
    PlayDiagramExportOptionsPanelInputs inputs, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("playDiagramExportOptionsPanel"));
    m_scopeTask.setSingleShot(true);
    m_scopeTask.setInterval(0);
    connect(&m_scopeTask, &QTimer::timeout, this, [this] { runScopeTask(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    if (m_inputs.showsScopePicker)
        buildScopeSection(layout);
    if (offeredFormats().size() >= 2)
        buildFormatChooser(layout);
    buildPDFGroup(layout);
    buildAnimationGroups(layout);
    buildLinkedVideoGroup(layout);
    buildUnavailabilityNote(layout);
    refresh();
}

PlayDiagramExportOptionsPanel::~PlayDiagramExportOptionsPanel() = default;

QList<PlayDiagramExportFormat> PlayDiagramExportOptionsPanel::allFormats()
{
    return allPlayDiagramExportFormats();
}

QList<PlayDiagramExportFormat> PlayDiagramExportOptionsPanel::offeredFormats() const
{
    return m_inputs.availableFormats.value_or(allFormats());
}

// --- Scope ------------------------------------------------------------------------------

void PlayDiagramExportOptionsPanel::buildScopeSection(QVBoxLayout* layout)
{
    m_scopeSection = new PlayDiagramExportDisclosure(
        QStringLiteral("diagram.alcance"), PlayDiagramExportDisclosure::Look::section, 8, this);
    m_scopeSection->setObjectName(QStringLiteral("exportScopeSection"));
    fillScopeRows();
    layout->addWidget(m_scopeSection);
}

void PlayDiagramExportOptionsPanel::fillScopeRows()
{
    // Later, not now: the refill may come from within a row's own click.
    for (const auto& [scope, row] : m_scopeRows) {
        row->hide();
        m_scopeSection->contentLayout()->removeWidget(row);
        row->deleteLater();
    }
    m_scopeRows.clear();
    const PlaybookDocument& document = m_inputs.document;
    const bool chapters = outlineHasReferences(document.exportOutline);
    // The counts of what the PDF holds: a reference to a deleted play is not exported, nor a
    // block left without plays.
    const PlaybookExportReferenceReport report =
        chapters ? PlaybookExportReferenceReport::of(document, m_inputs.libraryDocument,
                                                     m_inputs.searchStore)
                 : PlaybookExportReferenceReport();
    const QString wholeSubtitle =
        chapters ? localizedAppFormat(QStringLiteral("diagram.n.bloques.n.referencias.fmt"),
                                      {report.exportedChapterCount, report.exportedReferenceCount})
                 : localizedAppFormat(QStringLiteral("diagram.n.jugadas.fmt"),
                                      {qint64(document.plays.size())});
    using Row = std::pair<PlayDiagramExportScope, std::pair<QString, QString>>;
    const Row whole{PlayDiagramExportScope::entirePlaybook(),
                    {localizedAppString("diagram.playbook.completo"), wholeSubtitle}};
    std::optional<Row> current;
    if (m_inputs.selectedPlayId) {
        if (const Play* play = findPlay(document, *m_inputs.selectedPlayId))
            current = Row{PlayDiagramExportScope::play(play->id),
                          {localizedAppString("diagram.jugada.actual"), play->name}};
    }
    QList<Row> rows;
    if (m_inputs.prefersPlaybookScopeFirst) {
        rows.append(whole);
        if (current)
            rows.append(*current);
    } else {
        if (current)
            rows.append(*current);
        rows.append(whole);
    }
    if (chapters) {
        for (const PlaybookExportChapter& chapter : document.exportOutline.chapters)
            rows.append(
                Row{PlayDiagramExportScope::chapter(chapter.id),
                    {chapter.name, localizedAppFormat(QStringLiteral("diagram.n.referencias.fmt"),
                                                      {report.exportedIn(chapter.id)})}});
    }
    for (const Row& row : rows) {
        const PlayDiagramExportScope scope = row.first;
        auto* selectable =
            new ModalSelectableRow(row.second.first, row.second.second, false,
                                   [this, scope] { chooseScope(scope); }, m_scopeSection);
        m_scopeSection->contentLayout()->addWidget(selectable);
        m_scopeRows.append({scope, selectable});
    }
}

void PlayDiagramExportOptionsPanel::setDocuments(PlaybookDocument document,
                                                 std::optional<PlaybookDocument> libraryDocument)
{
    m_inputs.document = std::move(document);
    m_inputs.libraryDocument = std::move(libraryDocument);
    if (m_scopeSection)
        fillScopeRows();
    refresh();
}

QList<ModalSelectableRow*> PlayDiagramExportOptionsPanel::scopeRows() const
{
    QList<ModalSelectableRow*> rows;
    for (const auto& [scope, row] : m_scopeRows)
        rows.append(row);
    return rows;
}

PlayDiagramExportScope PlayDiagramExportOptionsPanel::scopeOfRow(const ModalSelectableRow* row) const
{
    for (const auto& [scope, shown] : m_scopeRows) {
        if (shown == row)
            return scope;
    }
    return PlayDiagramExportScope::entirePlaybook();
}

QString PlayDiagramExportOptionsPanel::scopeSummary() const
{
    const PlayDiagramExportScope scope = m_inputs.scope.value();
    switch (scope.kind) {
    case PlayDiagramExportScope::Kind::chapter:
        for (const PlaybookExportChapter& chapter : m_inputs.document.exportOutline.chapters) {
            if (chapter.id == scope.id)
                return chapter.name;
        }
        return localizedAppString("diagram.bloque");
    case PlayDiagramExportScope::Kind::play:
        if (const Play* play = findPlay(m_inputs.document, scope.id))
            return play->name;
        return localizedAppString("diagram.jugada.actual");
    case PlayDiagramExportScope::Kind::entirePlaybook:
        break;
    }
    return localizedAppString("diagram.playbook.completo");
}

void PlayDiagramExportOptionsPanel::refreshScopeSection()
{
    if (!m_scopeSection)
        return;
    const PlayDiagramExportScope scope = m_inputs.scope.value();
    for (const auto& [rowScope, row] : m_scopeRows)
        row->setSelected(rowScope == scope);
    m_scopeSection->setSummary(scopeSummary());
}

void PlayDiagramExportOptionsPanel::chooseScope(const PlayDiagramExportScope& scope)
{
    m_inputs.scope.write(scope);
    afterWrite();
}

// --- Linked clips and enablement ----------------------------------------------------------

void PlayDiagramExportOptionsPanel::refreshLinkedClipCount()
{
    const PlayDiagramExportScope scope = m_inputs.scope.value();
    int count = 0;
    if (scope.kind == PlayDiagramExportScope::Kind::play && m_inputs.appState) {
        if (const Play* play = findPlay(m_inputs.document, scope.id)) {
            const QList<PlayLinkedClip> clips = PlayLinkedClipResolver::resolveClips(
                *play, m_inputs.document.id, *m_inputs.appState, false);
            count = int(std::count_if(clips.begin(), clips.end(),
                                      [](const PlayLinkedClip& clip) { return clip.isPlayable(); }));
        }
    }
    if (count == m_linkedClipCount)
        return;
    m_linkedClipCount = count;
    emit linkedClipCountChanged(count);
}

QList<Play> PlayDiagramExportOptionsPanel::scopePlays() const
{
    return playsForExportScope(m_inputs.document, m_inputs.libraryDocument,
                               m_inputs.scope.value(), m_inputs.searchStore);
}

bool PlayDiagramExportOptionsPanel::canCombineAnimationWithClips() const
{
    return m_inputs.scope.value().kind == PlayDiagramExportScope::Kind::play &&
           m_linkedClipCount >= 1 && anyPlayHasTwoSteps(scopePlays());
}

bool PlayDiagramExportOptionsPanel::isFormatDisabled(PlayDiagramExportFormat format) const
{
    const bool playScope = m_inputs.scope.value().kind == PlayDiagramExportScope::Kind::play;
    switch (format) {
    case PlayDiagramExportFormat::pdf:
    case PlayDiagramExportFormat::animatedDiagram:
        return false;
    case PlayDiagramExportFormat::animatedPlusVideo:
        return !playScope || !canCombineAnimationWithClips();
    case PlayDiagramExportFormat::linkedVideo:
        break;
    }
    return !playScope || m_linkedClipCount < 1;
}

std::optional<QString> PlayDiagramExportOptionsPanel::unavailableReason() const
{
    return formatUnavailableReason(m_inputs.format.value(), scopePlays());
}

void PlayDiagramExportOptionsPanel::runScopeTask()
{
    m_scopeTask.stop();
    m_taskScope = m_inputs.scope.value();
    refreshLinkedClipCount();
    const PlayDiagramExportFormat format = m_inputs.format.value();
    const bool clipFormat = format == PlayDiagramExportFormat::animatedPlusVideo ||
                            format == PlayDiagramExportFormat::linkedVideo;
    if (clipFormat && m_taskScope->kind != PlayDiagramExportScope::Kind::play) {
        m_inputs.format.write(PlayDiagramExportFormat::animatedDiagram);
        afterWrite();
        return;
    }
    refresh();
}

void PlayDiagramExportOptionsPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_appeared) {
        m_appeared = true;
        if (m_inputs.expandPDFOptionsSections) {
            m_pdfGroup->setExpanded(true);
            m_pdfSections->expandAll();
        }
        m_scopeTask.start();
    }
    refresh();
}

// --- Formats ------------------------------------------------------------------------------

void PlayDiagramExportOptionsPanel::buildFormatChooser(QVBoxLayout* layout)
{
    m_formatChooser = new QWidget(this);
    m_formatChooser->setObjectName(QStringLiteral("exportFormatChooser"));
    auto* column = new QVBoxLayout(m_formatChooser);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(makeExportOptionsHeading(QStringLiteral("diagram.formato"), m_formatChooser));
    for (PlayDiagramExportFormat format : offeredFormats()) {
        auto* card = new PlayDiagramExportFormatCard(
            format, [this, format] { chooseFormat(format); }, m_formatChooser);
        column->addWidget(card);
        m_formatCards.append(card);
    }
    layout->addWidget(m_formatChooser);
}

PlayDiagramExportFormatCard*
PlayDiagramExportOptionsPanel::formatCard(PlayDiagramExportFormat format) const
{
    for (PlayDiagramExportFormatCard* card : m_formatCards) {
        if (card->format() == format)
            return card;
    }
    return nullptr;
}

void PlayDiagramExportOptionsPanel::refreshFormatCards()
{
    const PlayDiagramExportFormat current = m_inputs.format.value();
    for (PlayDiagramExportFormatCard* card : m_formatCards)
        card->setState(card->format() == current, isFormatDisabled(card->format()));
}

void PlayDiagramExportOptionsPanel::chooseFormat(PlayDiagramExportFormat format)
{
    if (isFormatDisabled(format))
        return;
    m_inputs.format.write(format);
    afterWrite();
}

// --- Shared ---------------------------------------------------------------------------------

void PlayDiagramExportOptionsPanel::buildUnavailabilityNote(QVBoxLayout* layout)
{
    auto* note = new ModalCardFrame(10, this);
    note->setObjectName(QStringLiteral("exportUnavailabilityNote"));
    note->setBackground(uiColorWithOpacity(uiColor(UiColor::secondary), 0.08));
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    row->addWidget(new UiSymbolView(QStringLiteral("info.circle"), uiColor(UiColor::secondary), 14,
                                    0, note),
                   0, Qt::AlignTop);
    m_noteText = makeStyledLabel(QString(), uiFont(UiTextStyle::caption),
                                 uiColor(UiColor::secondary), true, note);
    m_noteText->setObjectName(QStringLiteral("exportUnavailabilityText"));
    row->addWidget(m_noteText, 1);
    m_note = note;
    layout->addWidget(note);
}

void PlayDiagramExportOptionsPanel::refreshUnavailabilityNote(const QList<Play>& plays)
{
    const std::optional<QString> reason =
        formatUnavailableReason(m_inputs.format.value(), plays);
    m_note->setVisible(reason.has_value());
    if (reason)
        m_noteText->setText(localizedIfKey(*reason));
}

QString PlayDiagramExportOptionsPanel::resolutionLabel(ExportResolution resolution)
{
    return playDiagramExportResolutionLabel(resolution);
}

QString PlayDiagramExportOptionsPanel::playbackSpeedLabel(double speed)
{
    return playDiagramSpeedLabel(speed);
}

void PlayDiagramExportOptionsPanel::refresh()
{
    if (m_appeared && m_taskScope && !(*m_taskScope == m_inputs.scope.value()))
        m_scopeTask.start();
    refreshScopeSection();
    refreshFormatCards();
    refreshGroups();
}

void PlayDiagramExportOptionsPanel::afterWrite()
{
    refresh();
    emit valuesChanged();
}

void PlayDiagramExportOptionsPanel::writeSpeed(double speed)
{
    m_inputs.playbackSpeed.write(speed);
    afterWrite();
}

void PlayDiagramExportOptionsPanel::writeVideoSettings(const PlayDiagramVideoExportSettings& settings)
{
    m_inputs.videoSettings.write(settings);
    afterWrite();
}

void PlayDiagramExportOptionsPanel::writePDFSettings(const PlayDiagramPDFExportSettings& settings)
{
    m_inputs.pdfSettings.write(settings);
    afterWrite();
}

// --- PDF --------------------------------------------------------------------------------------

void PlayDiagramExportOptionsPanel::choosePreset(PlayDiagramPDFExportPreset preset)
{
    PlayDiagramPDFExportSettings settings = m_inputs.pdfSettings.value();
    settings.applyPreset(preset);
    writePDFSettings(settings);
}

void PlayDiagramExportOptionsPanel::markPresetCustom()
{
    PlayDiagramPDFExportSettings settings = m_inputs.pdfSettings.value();
    if (settings.preset == PlayDiagramPDFExportPreset::custom)
        return;
    settings.preset = PlayDiagramPDFExportPreset::custom;
    writePDFSettings(settings);
}

void PlayDiagramExportOptionsPanel::chooseTeamLogo()
{
    const auto chooser = m_inputs.chooseLogoFile ? m_inputs.chooseLogoFile : defaultLogoChooser;
    if (const std::optional<QString> path = chooser(this); path && !path->isEmpty())
        takeChosenTeamLogo(*path);
}

void PlayDiagramExportOptionsPanel::takeChosenTeamLogo(const QString& path)
{
    PlayDiagramPDFExportSettings settings = m_inputs.pdfSettings.value();
    settings.teamLogoPath = path;
    settings.preset = PlayDiagramPDFExportPreset::custom;
    writePDFSettings(settings);
}

void PlayDiagramExportOptionsPanel::buildPDFGroup(QVBoxLayout* layout)
{
    m_pdfGroup = new PlayDiagramExportDisclosure(QStringLiteral("diagram.opciones.de.pdf"),
                                                 PlayDiagramExportDisclosure::Look::section, 0,
                                                 this);
    m_pdfGroup->setObjectName(QStringLiteral("exportPDFOptionsGroup"));
    auto* card = new ModalCardFrame(10, m_pdfGroup);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    PlayDiagramPDFOptionsSections::Actions actions;
    actions.settings = m_inputs.pdfSettings;
    actions.onPreset = [this](PlayDiagramPDFExportPreset preset) { choosePreset(preset); };
    // One write: the edited field with the preset marked custom.
    actions.onEdit = [this](PlayDiagramPDFExportSettings settings) {
        settings.preset = PlayDiagramPDFExportPreset::custom;
        writePDFSettings(settings);
    };
    actions.onLogoTyped = [this](const PlayDiagramPDFExportSettings& settings) {
        writePDFSettings(settings);
    };
    actions.onBrowseLogo = [this] { chooseTeamLogo(); };
    m_pdfSections = new PlayDiagramPDFOptionsSections(std::move(actions));
    m_pdfSections->setContentsMargins(12, 12, 12, 12);
    if (m_inputs.pdfOptionsMaxHeight) {
        m_pdfScroll = new BoundedScrollArea(*m_inputs.pdfOptionsMaxHeight, card);
        m_pdfScroll->setObjectName(QStringLiteral("exportPDFOptionsScroll"));
        m_pdfScroll->setFrameShape(QFrame::NoFrame);
        m_pdfScroll->setWidgetResizable(true);
        m_pdfScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pdfScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_pdfScroll->viewport()->setAutoFillBackground(false);
        m_pdfScroll->setWidget(m_pdfSections);
        m_pdfSections->setAutoFillBackground(false);
        // The content keeps the height it needs; the area scrolls instead of squeezing it.
        m_pdfSections->layout()->setSizeConstraint(QLayout::SetMinimumSize);
        cardLayout->addWidget(m_pdfScroll);
    } else {
        m_pdfSections->setParent(card);
        cardLayout->addWidget(m_pdfSections);
    }
    m_pdfGroup->contentLayout()->addWidget(card);
    layout->addWidget(m_pdfGroup);
}
