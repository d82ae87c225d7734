#include "playbook/PlayDiagramExportOptionsPanel.h"

#include "diagram/mode/PlayDiagramExportScopeNames.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "playbook/PlayDiagramExportOptionsPanelPDF.h"
#include "playbook/PlayDiagramExportOptionsPanelParts.h"
#include "playbook/PlayDiagramExportOptionsPanelTexts.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget* groupColumn(QWidget* parent, QVBoxLayout** layout)
{
    auto* group = new QWidget(parent);
    *layout = new QVBoxLayout(group);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(10);
    return group;
}

bool sameLabels(const QList<ModalSummaryLabel>& a, const QList<ModalSummaryLabel>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ModalSummaryLabel& x, const ModalSummaryLabel& y) {
                          return x.text == y.text && x.systemImage == y.systemImage;
                      });
}

QString countText(qint64 count, const char* one, const char* many)
{
    return count == 1 ? QString::fromUtf8(one)
                      : QString::number(count) + QString::fromUtf8(many);
}

} // namespace

void PlayDiagramExportOptionsPanel::buildAnimationGroups(QVBoxLayout* layout)
{
    const auto speedRow = [this](QWidget* parent) {
        return new PlayDiagramExportSpeedRow([this](double speed) { writeSpeed(speed); }, parent);
    };
    const auto videoSection = [this](QWidget* parent) {
        auto* section = new PlayDiagramVideoFormatSection(
            [this](PlayDiagramVideoExportSettings settings) { writeVideoSettings(settings); },
            parent);
        m_videoSections.append(section);
        return section;
    };

    QVBoxLayout* column = nullptr;
    m_animationGroup = groupColumn(this, &column);
    m_animationGroup->setObjectName(QStringLiteral("exportAnimationGroup"));
    column->addWidget(makeExportOptionsHeading(QStringLiteral("diagram.opciones.de.animacion"),
                                               m_animationGroup));
    column->addWidget(makeExportOptionsCard(&m_animationRows, m_animationGroup));
    m_animationSpeed = speedRow(m_animationGroup);
    m_animationRows->addWidget(m_animationSpeed);
    m_animationRows->addWidget(videoSection(m_animationGroup));
    layout->addWidget(m_animationGroup);

    m_combinedGroup = groupColumn(this, &column);
    m_combinedGroup->setObjectName(QStringLiteral("exportCombinedGroup"));
    column->addWidget(
        makeExportOptionsHeading(QStringLiteral("diagram.diagrama.video"), m_combinedGroup));
    column->addWidget(makeExportOptionsCard(&m_combinedRows, m_combinedGroup));
    m_combinedSpeed = speedRow(m_combinedGroup);
    m_combinedRows->addWidget(m_combinedSpeed);
    m_combinedRows->addWidget(videoSection(m_combinedGroup));
    layout->addWidget(m_combinedGroup);
}

void PlayDiagramExportOptionsPanel::buildLinkedVideoGroup(QVBoxLayout* layout)
{
    QVBoxLayout* column = nullptr;
    m_linkedGroup = groupColumn(this, &column);
    m_linkedGroup->setObjectName(QStringLiteral("exportLinkedVideoGroup"));
    column->addWidget(
        makeExportOptionsHeading(QStringLiteral("diagram.jugada.en.video"), m_linkedGroup));
    m_linkedBox = makeExportOptionsCard(&m_linkedRows, m_linkedGroup);
    m_linkedBox->setObjectName(QStringLiteral("exportLinkedVideoBox"));
    auto* section = new PlayDiagramVideoFormatSection(
        [this](PlayDiagramVideoExportSettings settings) { writeVideoSettings(settings); },
        m_linkedBox);
    m_videoSections.append(section);
    m_linkedRows->addWidget(section);
    column->addWidget(m_linkedBox);

    column->addWidget(makePlayDiagramExportNote(&m_linkedNote, m_linkedGroup));
    m_linkedNote->setObjectName(QStringLiteral("exportLinkedVideoNote"));
    layout->addWidget(m_linkedGroup);
}

PlayDiagramVideoFormatSection* PlayDiagramExportOptionsPanel::videoFormatSection(int group) const
{
    return m_videoSections.value(group);
}

QList<ModalSummaryLabel> PlayDiagramExportOptionsPanel::exportSummaryLabels() const
{
    const QList<Play> plays = scopePlays();
    return {{countText(plays.size(), "1 jugada", " jugadas"), QStringLiteral("sportscourt")},
            {countText(totalTransitionCount(plays), "1 transición", " transiciones"),
             QStringLiteral("arrow.triangle.swap")},
            {QStringLiteral("MP4 ") + resolutionLabel(m_inputs.videoSettings.value().resolution),
             QStringLiteral("film")}};
}

void PlayDiagramExportOptionsPanel::refreshGroups()
{
    const PlayDiagramExportFormat format = m_inputs.format.value();
    const QList<Play> plays = scopePlays();
    m_pdfGroup->setVisible(format == PlayDiagramExportFormat::pdf);
    m_animationGroup->setVisible(format == PlayDiagramExportFormat::animatedDiagram);
    m_combinedGroup->setVisible(format == PlayDiagramExportFormat::animatedPlusVideo);
    m_linkedGroup->setVisible(format == PlayDiagramExportFormat::linkedVideo);

    m_pdfGroup->setSummary(pdfPresetTitle(m_inputs.pdfSettings.value().preset));
    m_pdfSections->refresh();
    const double speed = m_inputs.playbackSpeed.value();
    m_animationSpeed->setSpeed(speed);
    m_combinedSpeed->setSpeed(speed);
    const PlayDiagramVideoExportSettings video = m_inputs.videoSettings.value();
    for (PlayDiagramVideoFormatSection* section : m_videoSections)
        section->setSettings(video);
    refreshAnimationSummary(plays);
    refreshMontageRow();
    refreshLinkedVideoGroup();
    refreshUnavailabilityNote(plays);
}

void PlayDiagramExportOptionsPanel::refreshAnimationSummary(const QList<Play>& plays)
{
    const QList<ModalSummaryLabel> labels =
        plays.isEmpty() ? QList<ModalSummaryLabel>{} : exportSummaryLabels();
    if (sameLabels(labels, m_shownSummary) && (m_summaryLabels != nullptr) == !labels.isEmpty())
        return;
    delete m_summaryLabels;
    m_summaryLabels = nullptr;
    m_shownSummary = labels;
    if (labels.isEmpty())
        return;
    m_summaryLabels = new ModalSummaryLabels(labels, m_animationGroup);
    m_summaryLabels->setObjectName(QStringLiteral("exportSummaryLabels"));
    m_animationRows->addWidget(m_summaryLabels);
}

void PlayDiagramExportOptionsPanel::refreshMontageRow()
{
    if (m_montageRow && m_shownMontageCount == m_linkedClipCount)
        return;
    delete m_montageRow;
    m_shownMontageCount = m_linkedClipCount;
    m_montageRow = new ModalInfoRow(
        QStringLiteral("diagram.orden.del.montaje"),
        localizedAppFormat(QStringLiteral("diagram.primero.animacion.despues.clips.fmt"),
                           {qint64(m_linkedClipCount)}),
        QStringLiteral("arrow.right"), uiColor(UiColor::accent), m_combinedGroup);
    m_montageRow->setObjectName(QStringLiteral("exportMontageOrderRow"));
    m_combinedRows->addWidget(m_montageRow);
}

void PlayDiagramExportOptionsPanel::refreshLinkedVideoGroup()
{
    const PlayDiagramExportScope scope = m_inputs.scope.value();
    const bool playScope = scope.kind == PlayDiagramExportScope::Kind::play;
    const bool summary = playScope && m_linkedClipCount >= 1;
    m_linkedBox->setVisible(summary);
    m_linkedNote->parentWidget()->setVisible(!summary);
    m_linkedNote->setText(
        playScope ? localizedAppString("diagram.esta.jugada.no.tiene.clips.enlazados.reproducibl")
                  : localizedAppString("diagram.diagrama.video.y.jugada.en.video.solo.estan.disp"));
    if (!summary || (m_linkedClipsRow && m_shownLinkedCount == m_linkedClipCount))
        return;
    delete m_linkedClipsRow;
    m_shownLinkedCount = m_linkedClipCount;
    m_linkedClipsRow = new ModalInfoRow(
        localizedAppFormat(QStringLiteral("diagram.n.clips.enlazados.fmt"),
                           {qint64(m_linkedClipCount)}),
        QStringLiteral("diagram.se.concatenaran.en.un.unico.mp4"), QStringLiteral("film.stack"),
        uiColor(UiColor::accent), m_linkedBox);
    m_linkedClipsRow->setObjectName(QStringLiteral("exportLinkedClipsRow"));
    m_linkedRows->addWidget(m_linkedClipsRow);
}
