#pragma once

#include "court/assistant/IARoughCutWidgets.h"
#include "court/regions/CourtEnvironmentROIEditorView.h"
#include "model/CourtEnvironmentSessionV11.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppState;
class NotificationCenter;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class RoughCutMarkingHost;
struct RoughCutRunEnd;

enum class IASetupWizardStep { zone = 1, volume = 2, generate = 3 };
enum class IARoughCutVolumePreset { few, normal, many };

double sensitivityOf(IARoughCutVolumePreset preset);
QString labelKeyOf(IARoughCutVolumePreset preset);

// The rough-cut assistant: three step cards (zone, number of cuts, generate) over a working copy
// of the analysis's court environment record, the court region editor inline, the generation
// run with its overlay and the next-step sheet. The content of the marking workspace's
// auxiliary window; it reads the store directly and reaches the workspace through the host.
class CourtEnvironmentV11SetupView : public QWidget {
    Q_OBJECT
public:
    CourtEnvironmentV11SetupView(AppState& store, std::shared_ptr<RoughCutMarkingHost> host,
                                 NotificationCenter& notifications,
                                 std::function<void()> onDismissWindow, QWidget* parent = nullptr);
    ~CourtEnvironmentV11SetupView() override;

    // State, read by tests and by the cards.
    const CourtEnvironmentSessionV11& draft() const { return m_draft; }
    IARoughCutVolumePreset roughCutVolumePreset() const { return m_preset; }
    IASetupWizardStep openWizardStep() const { return m_openStep; }
    int completedWizardStep() const { return m_completedStep; }
    bool isScanningRoughCuts() const { return m_isScanning; }
    const std::optional<QString>& roughCutStatus() const { return m_status; }
    bool isEditingZoneInline() const { return m_isEditingZoneInline; }
    CourtEnvironmentROIEditorView* inlineEditor() const { return m_editor; }
    IARoughCutNextStepSheet* nextStepSheet() const { return m_sheet; }
    IARoughCutScanProgressOverlay* progressOverlay() const { return m_overlay; }

    bool hasUsableZone() const;
    QString zoneSummaryText() const;

    // Actions of the controls.
    void reloadDraftFromAnalysis();
    void completeZoneStep();
    void completeVolumeStep();
    void editStep(IASetupWizardStep step);
    void setRoughCutVolumePreset(IARoughCutVolumePreset preset);
    void startInlineZoneEditing();
    void finishInlineZoneEditing();
    void startRoughCutGeneration();
    void cancelAndClose();
    void clearAndClose();
    void saveAndClose();
    void closeAssistant();
    void persistDraftIfChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void appear();
    void disappear();
    void runEnded(const RoughCutRunEnd& end);
    void followNextStepFlag();
    void refresh();
    void rebuildSteps();
    void showEditor(bool show);
    QWidget* makeFooter();
    QWidget* makeDoneCard(IASetupWizardStep step, const QString& summary);
    QWidget* makeOpenCard(IASetupWizardStep step, QWidget* body, int spacing);
    QWidget* zoneStepBody();
    QWidget* volumeStepBody();
    QWidget* generateStepBody();

    QPointer<AppState> m_store;
    std::shared_ptr<RoughCutMarkingHost> m_host;
    NotificationCenter& m_notifications;
    std::function<void()> m_onDismissWindow;

    CourtEnvironmentSessionV11 m_draft;
    IARoughCutVolumePreset m_preset = IARoughCutVolumePreset::normal;
    IASetupWizardStep m_openStep = IASetupWizardStep::zone;
    int m_completedStep = 0;
    bool m_isScanning = false;
    std::optional<QString> m_status;
    CourtEnvironmentSessionV11 m_baseline;
    bool m_suppressPersistOnDismiss = false;
    bool m_isEditingZoneInline = false;
    bool m_shown = false;

    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QScrollArea* m_steps = nullptr;
    QWidget* m_footer = nullptr;
    QList<QPushButton*> m_footerButtons;
    QPointer<CourtEnvironmentROIEditorView> m_editor;
    IARoughCutScanProgressOverlay* m_overlay = nullptr;
    QPointer<IARoughCutNextStepSheet> m_sheet;
};
