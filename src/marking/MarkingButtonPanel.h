#pragma once

#include "buttonpanel/ButtonPanelMarkingHooks.h"
#include "marking/MarkingPanelSupport.h"
#include "model/ButtonLayoutSnapshot.h"

#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppState;
class ButtonPanelLayoutModel;
class ButtonPanelPickerSessionMemory;
class ButtonPanelView;
class MarkingCourtPickerPresenter;
class MarkingViewModel;
class MarkingWorkspaceSession;

// "auxiliaryWindow", "viewerOverlay", "curationSidebar": what the log lines print.
QString placementName(MarkingButtonPanelPlacement placement);

// The picker footer under the canvas. The pickers' feature implements it; without one the
// panel shows no footer.
class MarkingPickerFooterProvider {
public:
    virtual ~MarkingPickerFooterProvider() = default;
    virtual QWidget* makePickerFooter(ButtonPanelPickerSessionMemory& memory,
                                      std::function<void()> onOpenSystems,
                                      std::function<void()> onOpenPlayers, QWidget* parent) = 0;
};

// The button panel of the marking workspace: the canvas of the panel in force, whose presses
// become steps of the marking view model with the player's time. The panel decides whether a
// press counts (not while the panel is edited), which time goes with it (a ready time, a capture
// that waits for the video, or none) and whether it marks or retags a chosen mark in the store
// (the cuts of the automatic split, the curation sidebar's target). It mirrors the layout
// model's edit mode into the session, opens the pickers and shows the court-position picker.
class MarkingButtonPanel : public QWidget {
    Q_OBJECT
public:
    // The curation sidebar's target: the mark its presses retag (the value may be empty).
    using CurationTarget = std::function<std::optional<QUuid>()>;

    struct Inputs {
        MarkingButtonPanelPlacement placement = MarkingButtonPanelPlacement::auxiliaryWindow;
        // Given only by the curation sidebar.
        CurationTarget curationTargetMarkId;
        MarkingPickerFooterProvider* pickerFooter = nullptr;
    };

    MarkingButtonPanel(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                       AppState& store, ButtonPanelLayoutModel& layoutModel, Inputs inputs,
                       QWidget* parent = nullptr);
    ~MarkingButtonPanel() override;

    // --- Derived values ---------------------------------------------------------------------
    bool isRowTaggingMode() const;
    std::optional<QUuid> resolvedCurationTargetMarkId() const;
    bool usesDetachedEditingWindow() const;
    bool showsPickerFooter() const;
    bool isCourtPickerPresented() const;

    // --- Presses ------------------------------------------------------------------------------
    void masterTapHandler();
    void categoryTapHandler(const QString& title, double pre, double post);
    void descriptorTapHandler(const QString& title);
    void handleSystemButton(const ButtonDefinition& button);
    void handlePlayerButton(const ButtonDefinition& button);
    void openSystemPicker(double pre, double post);
    void openSystemsFromFooter();
    void openPlayersFromFooter();

    // --- Layout model -------------------------------------------------------------------------
    void attachLayoutModel();
    void openButtonPanelEditor(bool editing);
    void handleLayoutChanged(const QString& layoutName);
    void handleLayoutSaved();

    MarkingButtonPanelPlacement placement() const { return m_inputs.placement; }
    ButtonPanelView* canvasView() const { return m_view; }
    QWidget* pickerFooter() const { return m_footer; }
    MarkingCourtPickerPresenter* courtPicker() const { return m_courtPicker; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The view model as the canvas uses it.
    class Hooks : public ButtonPanelMarkingHooks {
    public:
        explicit Hooks(MarkingViewModel& viewModel) : m_viewModel(viewModel) {}
        void handleDescriptorToggle(const QString& descriptor) override;
        void debugLog(const QString& event, const QString& detail) override;

    private:
        MarkingViewModel& m_viewModel;
    };

    struct Capture {
        std::optional<double> readySeconds;
        bool hasPlayer = false;
        QString timeText; // "tiempo=…" as the logs print it
    };
    Capture readTime() const;
    void log(const QString& event, const QString& detail) const;
    bool layoutHasPickerButton() const;
    void enableCourtCoordinatesFor(const QString& layoutName);
    void refreshFooter();

    MarkingWorkspaceSession& m_session;
    MarkingViewModel& m_viewModel;
    AppState& m_store;
    ButtonPanelLayoutModel& m_layoutModel;
    Inputs m_inputs;
    std::unique_ptr<Hooks> m_hooks;
    bool m_inEditorChange = false;

    ButtonPanelView* m_view = nullptr;
    QWidget* m_footer = nullptr;
    MarkingCourtPickerPresenter* m_courtPicker = nullptr;
};
