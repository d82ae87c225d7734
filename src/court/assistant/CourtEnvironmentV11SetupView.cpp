#include "court/assistant/CourtEnvironmentV11SetupView.h"

#include "court/assistant/IARoughCutWidgets.h"
#include "court/assistant/RoughCutGeneration.h"
#include "court/assistant/RoughCutMarkingHost.h"
#include "court/regions/CourtEnvironmentROIEditorView.h"
#include "court/roughcut/CourtEnvironmentV11Engine.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/NotificationCenter.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QFrame>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: %1").arg(uiColor(UiColor::separator).name()));
    return line;
}

} // namespace

double sensitivityOf(IARoughCutVolumePreset preset)
{
    switch (preset) {
    case IARoughCutVolumePreset::few:
        return 0.28;
    case IARoughCutVolumePreset::normal:
        return 0.45;
    case IARoughCutVolumePreset::many:
        break;
    }
    return 0.62;
}

QString labelKeyOf(IARoughCutVolumePreset preset)
{
    switch (preset) {
    case IARoughCutVolumePreset::few:
        return QStringLiteral("court.cortes.pocos");
    case IARoughCutVolumePreset::normal:
        return QStringLiteral("court.cortes.normal");
    case IARoughCutVolumePreset::many:
        break;
    }
    return QStringLiteral("court.cortes.muchos");
}

CourtEnvironmentV11SetupView::CourtEnvironmentV11SetupView(
    AppState& store, std::shared_ptr<RoughCutMarkingHost> host, NotificationCenter& notifications,
    std::function<void()> onDismissWindow, QWidget* parent)
    : QWidget(parent), m_store(&store), m_host(std::move(host)), m_notifications(notifications),
      m_onDismissWindow(std::move(onDismissWindow))
{
    setObjectName(QStringLiteral("roughCutAssistant"));
    setMinimumSize(520, 560);
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    uiFillBackground(header, UiColor::controlBackground);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(20, 20, 20, 20);
    headerColumn->setSpacing(6);
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("roughCutTitle"));
    uiApplyTextStyle(m_title, UiTextStyle::title2, true);
    m_subtitle = new QLabel(header);
    m_subtitle->setObjectName(QStringLiteral("roughCutSubtitle"));
    m_subtitle->setWordWrap(true);
    uiApplyTextStyle(m_subtitle, UiTextStyle::subheadline);
    uiApplyTextColor(m_subtitle, uiColor(UiColor::secondary));
    headerColumn->addWidget(m_title);
    headerColumn->addWidget(m_subtitle);
    column->addWidget(header);
    column->addWidget(divider(this));

    m_contentLayout = new QVBoxLayout;
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_steps = new QScrollArea(this);
    m_steps->setObjectName(QStringLiteral("roughCutSteps"));
    m_steps->setWidgetResizable(true);
    m_steps->setFrameShape(QFrame::NoFrame);
    m_contentLayout->addWidget(m_steps);
    column->addLayout(m_contentLayout, 1);
    m_footer = makeFooter();
    column->addWidget(m_footer);

    m_overlay = new IARoughCutScanProgressOverlay(this);
    m_overlay->hide();

    connect(&store, &AppState::isIAROIEditingOnMainViewerChanged, this, [this] {
        if (m_shown && m_store && !m_store->isIAROIEditingOnMainViewer()) {
            reloadDraftFromAnalysis();
            refresh();
        }
    });
    connect(&store, &AppState::playerChanged, this, &CourtEnvironmentV11SetupView::refresh);
    connect(&store, &AppState::currentMediaChanged, this, &CourtEnvironmentV11SetupView::refresh);
    if (m_host)
        connect(m_host.get(), &RoughCutMarkingHost::showNextStepChanged, this,
                &CourtEnvironmentV11SetupView::followNextStepFlag);
    refresh();
}

CourtEnvironmentV11SetupView::~CourtEnvironmentV11SetupView()
{
    if (m_shown)
        disappear();
}

QWidget* CourtEnvironmentV11SetupView::makeFooter()
{
    auto* footer = new QWidget(this);
    uiFillBackground(footer, UiColor::windowBackground);
    auto* wrapper = new QVBoxLayout(footer);
    wrapper->setContentsMargins(0, 0, 0, 0);
    wrapper->setSpacing(0);
    wrapper->addWidget(divider(footer));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    const auto add = [&](const char* key, const char* name, UiButtonLook look,
                         void (CourtEnvironmentV11SetupView::*action)()) {
        auto* button = new QPushButton(localizedAppString(QString::fromUtf8(key)), footer);
        button->setObjectName(QString::fromUtf8(name));
        applyButtonLook(button, look);
        connect(button, &QPushButton::clicked, this, action);
        m_footerButtons.append(button);
        return button;
    };
    row->addWidget(add("app.cancelar", "roughCutCancel", UiButtonLook::bordered,
                       &CourtEnvironmentV11SetupView::cancelAndClose));
    row->addStretch(1);
    QPushButton* clear = add("court.borrar.configuracion", "roughCutClear", UiButtonLook::bordered,
                             &CourtEnvironmentV11SetupView::clearAndClose);
    uiApplyTextColor(clear, uiSystemRed());
    row->addWidget(clear);
    row->addWidget(add("app.guardar", "roughCutSave", UiButtonLook::prominent,
                       &CourtEnvironmentV11SetupView::saveAndClose));
    wrapper->addLayout(row);
    return footer;
}

// --- Life ----------------------------------------------------------------------------------

void CourtEnvironmentV11SetupView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shown)
        appear();
}

void CourtEnvironmentV11SetupView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimised window keeps its assistant; a closed one does not.
    if (m_shown && !event->spontaneous())
        disappear();
}

void CourtEnvironmentV11SetupView::appear()
{
    m_shown = true;
    m_suppressPersistOnDismiss = false;
    reloadDraftFromAnalysis();
    m_baseline = m_draft;
    if (hasUsableZone())
        completeZoneStep();
    refresh();
    followNextStepFlag();
}

void CourtEnvironmentV11SetupView::disappear()
{
    m_shown = false;
    persistDraftIfChanged();
}

void CourtEnvironmentV11SetupView::persistDraftIfChanged()
{
    if (!m_suppressPersistOnDismiss && m_draft != m_baseline && m_store)
        m_store->setCourtEnvironment(m_draft);
}

void CourtEnvironmentV11SetupView::closeAssistant()
{
    if (m_onDismissWindow)
        m_onDismissWindow();
    else
        window()->close();
}

void CourtEnvironmentV11SetupView::cancelAndClose()
{
    m_suppressPersistOnDismiss = true;
    closeAssistant();
}

void CourtEnvironmentV11SetupView::clearAndClose()
{
    m_suppressPersistOnDismiss = true;
    if (m_store)
        m_store->setCourtEnvironment(std::nullopt);
    closeAssistant();
}

void CourtEnvironmentV11SetupView::saveAndClose()
{
    m_suppressPersistOnDismiss = true;
    if (m_store)
        m_store->setCourtEnvironment(m_draft);
    closeAssistant();
}

void CourtEnvironmentV11SetupView::keyPressEvent(QKeyEvent* event)
{
    const bool footer = !m_isEditingZoneInline && !m_isScanning;
    if (footer && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        saveAndClose();
        return;
    }
    if (footer && event->key() == Qt::Key_Escape) {
        cancelAndClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- The record and the steps --------------------------------------------------------------

void CourtEnvironmentV11SetupView::reloadDraftFromAnalysis()
{
    m_draft = {};
    if (!m_store || !m_store->currentMedia())
        return;
    const auto analysis = m_store->analysisSnapshotForMediaId(m_store->currentMedia()->id);
    if (analysis && analysis->courtEnvironmentV11)
        m_draft = *analysis->courtEnvironmentV11;
}

bool CourtEnvironmentV11SetupView::hasUsableZone() const
{
    return CourtEnvironmentV11Engine::hasScannableZone(m_draft.safeRegions, m_draft.paintStrokes);
}

QString CourtEnvironmentV11SetupView::zoneSummaryText() const
{
    static const char* const names[] = {"court.izquierda", "court.centro", "court.derecha"};
    QStringList listed;
    for (const CourtPaintScreenHalf half : allCourtPaintScreenHalves()) {
        const bool any = std::any_of(
            m_draft.paintStrokes.begin(), m_draft.paintStrokes.end(), [&](const auto& stroke) {
                return stroke.half == half && stroke.pointsNorm.size() >= 3;
            });
        if (any)
            listed.append(localizedAppString(QString::fromUtf8(names[int(half)])));
    }
    const auto hoops = std::count_if(m_draft.safeRegions.begin(), m_draft.safeRegions.end(),
                                     [](const auto& region) { return region.role.has_value(); });
    QStringList parts;
    if (!listed.isEmpty())
        parts.append(localizedAppFormat(QStringLiteral("court.resumen.pista.fmt"),
                                        {listed.join(QStringLiteral(", "))}));
    if (hoops != 0)
        parts.append(
            localizedAppFormat(QStringLiteral("court.resumen.canastas.fmt"), {int(hoops)}));
    return parts.join(QStringLiteral(" · "));
}

void CourtEnvironmentV11SetupView::completeZoneStep()
{
    if (!hasUsableZone())
        return;
    m_completedStep = std::max(m_completedStep, 1);
    if (m_store)
        m_store->setCourtEnvironment(m_draft);
    if (m_openStep == IASetupWizardStep::zone) {
        m_openStep = IASetupWizardStep::volume;
        completeVolumeStep();
    }
    refresh();
}

void CourtEnvironmentV11SetupView::completeVolumeStep()
{
    m_completedStep = std::max(m_completedStep, 2);
    if (m_openStep == IASetupWizardStep::volume)
        m_openStep = IASetupWizardStep::generate;
    refresh();
}

void CourtEnvironmentV11SetupView::editStep(IASetupWizardStep step)
{
    m_openStep = step;
    if (step == IASetupWizardStep::zone)
        m_completedStep = 0;
    refresh();
}

void CourtEnvironmentV11SetupView::setRoughCutVolumePreset(IARoughCutVolumePreset preset)
{
    if (preset == m_preset || m_isScanning)
        return;
    m_preset = preset;
    if (m_openStep == IASetupWizardStep::volume)
        completeVolumeStep();
    refresh();
}

void CourtEnvironmentV11SetupView::startInlineZoneEditing()
{
    if (m_store)
        m_store->setIsIAROIEditingOnMainViewer(false);
    m_isEditingZoneInline = true;
    m_status.reset();
    refresh();
}

void CourtEnvironmentV11SetupView::finishInlineZoneEditing()
{
    if (m_store)
        m_store->setCourtEnvironment(m_draft);
    m_isEditingZoneInline = false;
    completeZoneStep();
    refresh();
}

// --- The run -------------------------------------------------------------------------------

void CourtEnvironmentV11SetupView::startRoughCutGeneration()
{
    if (m_isScanning || !m_store)
        return;
    const OptionalMedia& media = m_store->currentMedia();
    if (!media || !media->videoPath) {
        m_status = errorDescription(CourtEnvironmentV11EngineError::noVideo);
        refresh();
        return;
    }
    if (!hasUsableZone()) {
        m_status = errorDescription(CourtEnvironmentV11EngineError::noRegionsForRoughScan);
        refresh();
        return;
    }
    // Only local files are scanned.
    if (!media->videoPath->isLocalFile()) {
        m_status = errorDescription(CourtEnvironmentV11EngineError::assetOpenFailed);
        refresh();
        return;
    }
    m_isScanning = true;
    m_status.reset();
    RoughCutScanRequest request;
    request.safeRegions = m_draft.safeRegions;
    request.paintStrokes = m_draft.paintStrokes;
    request.videoPath = media->videoPath->toLocalFile();
    request.preferredStepSeconds = 6.0;
    request.sensitivity = sensitivityOf(m_preset);
    auto* run = new RoughCutGeneration(*m_store, m_host, media->id, std::move(request));
    connect(run, &RoughCutGeneration::ended, this, &CourtEnvironmentV11SetupView::runEnded);
    refresh();
}

void CourtEnvironmentV11SetupView::runEnded(const RoughCutRunEnd& end)
{
    m_isScanning = false;
    m_status = end.status;
    refresh();
}

void CourtEnvironmentV11SetupView::followNextStepFlag()
{
    const bool wanted = m_host && m_host->showNextStep() && m_shown;
    if (!wanted) {
        if (m_sheet && m_host && !m_host->showNextStep())
            m_sheet->reject();
        return;
    }
    if (m_sheet)
        return;
    // The actions may close the assistant's window: they hold what they need, not the view.
    const std::shared_ptr<RoughCutMarkingHost> host = m_host;
    NotificationCenter* notifications = &m_notifications;
    m_sheet = new IARoughCutNextStepSheet(
        host->generatedClipCount(),
        [host] {
            host->beginClipTagging();
            host->closeAssistantWindow();
        },
        [host, notifications] {
            host->setShowNextStep(false);
            host->closeAssistantWindow();
            notifications->post(AppState::goToProductionFromMarkingNotification);
        },
        [host] {
            host->setShowNextStep(false);
            host->closeAssistantWindow();
        },
        this);
    connect(m_sheet, &QDialog::finished, this, [this, sheet = m_sheet.data()] {
        sheet->deleteLater();
        if (m_sheet == sheet)
            m_sheet = nullptr;
        if (m_host && m_host->showNextStep())
            m_host->setShowNextStep(false);
    });
    m_sheet->open();
}

// --- The frame -----------------------------------------------------------------------------

void CourtEnvironmentV11SetupView::showEditor(bool show)
{
    if (show == bool(m_editor))
        return;
    if (!show) {
        m_contentLayout->removeWidget(m_editor);
        m_editor->hide();
        m_editor->deleteLater(); // its own done button may be running
        m_editor = nullptr;
        m_steps->show();
        return;
    }
    CourtRegionEditorInputs inputs;
    QPointer<CourtEnvironmentV11SetupView> self(this);
    inputs.paintStrokes = [self] {
        return self ? self->m_draft.paintStrokes : QList<CourtEnvironmentPaintStrokeV11>();
    };
    inputs.setPaintStrokes = [self](const QList<CourtEnvironmentPaintStrokeV11>& strokes) {
        if (self)
            self->m_draft.paintStrokes = strokes;
    };
    inputs.safeRegions = [self] {
        return self ? self->m_draft.safeRegions : QList<CourtEnvironmentSafeRegionV11>();
    };
    inputs.setSafeRegions = [self](const QList<CourtEnvironmentSafeRegionV11>& regions) {
        if (self)
            self->m_draft.safeRegions = regions;
    };
    inputs.player = m_store ? m_store->player() : nullptr;
    inputs.aspectRatio = m_host ? m_host->videoDisplayAspectRatio() : 16.0 / 9.0;
    inputs.embeddedInAssistant = true;
    inputs.onFinish = [self] {
        if (self)
            self->finishInlineZoneEditing();
    };
    m_editor = new CourtEnvironmentROIEditorView(std::move(inputs), this);
    m_steps->hide();
    m_contentLayout->addWidget(m_editor);
}

void CourtEnvironmentV11SetupView::refresh()
{
    const bool hasPlayer = m_store && m_store->player();
    showEditor(m_isEditingZoneInline && hasPlayer);
    setMinimumHeight(m_isEditingZoneInline ? 620 : 560);
    m_title->setText(localizedAppString(m_isEditingZoneInline
                                            ? QStringLiteral("court.paso.1.zona.de.pista")
                                            : QStringLiteral("court.partir.partido.ia")));
    m_subtitle->setText(localizedAppString(m_isEditingZoneInline
                                               ? QStringLiteral("court.asistente.zona.instruccion")
                                               : QStringLiteral("court.asistente.intro")));
    m_footer->setVisible(!m_isEditingZoneInline);
    for (QPushButton* button : m_footerButtons)
        button->setEnabled(!m_isScanning);
    m_overlay->setVisible(m_isScanning);
    if (m_isScanning)
        m_overlay->raise();
    if (!m_editor)
        rebuildSteps();
}
