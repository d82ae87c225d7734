#pragma once

#include "model/ButtonLayoutSnapshot.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ButtonPanelCanvas;
class ButtonPanelEditingSheetsModifier;
class ButtonPanelEditingToolbarRow;
class ButtonPanelInspectorSidebarColumn;
class ButtonPanelLayoutModel;
class ButtonPanelMarkingHooks;
class QFrame;
#include <QMessageBox>
class QScrollArea;
class QToolButton;

// How a host shows the panel.
struct ButtonPanelViewOptions {
    QString layoutName = QStringLiteral("default");
    bool embedsAsViewerOverlay = false;           // over the video viewer: no frame, see-through
    bool viewerOverlayScalesWithHostSize = false; // fitted into the host instead of scrolling
    bool allowsLayoutEditing = true;              // the edit toggle and the context menu
    bool useDetachedEditingWindow = false;        // toolbar row and inspector live elsewhere
    bool externalSheetHosting = false;            // the host presents the editing sheets
    bool showsFloatingEditChrome = false;         // toolbar row and edit toggle over the canvas
    bool fitsHostWhileMarking = false; // a layout larger than the host shrinks, outside edit mode
};

// What a click on a button does while marking, by its type.
struct ButtonPanelViewCallbacks {
    std::function<void()> onMaster;
    std::function<void(const QString& title, double markPreSeconds, double markPostSeconds)>
        onCategory;
    std::function<void(const QString& title)> onDescriptorActivate; // else the view model's toggle
    std::function<void(const ButtonDefinition& button)> onSystemPickerActivate;
    std::function<void(const ButtonDefinition& button)> onPlayerPickerActivate;
};

// One button panel as a canvas of buttons: outside edit mode a click performs the button's
// marking action through the host's callbacks; in edit mode the canvas edits the layout and an
// inspector column edits the selection. Everything but the canvas focus lives in the model, so
// two views may show one model. Main thread only.
class ButtonPanelView : public QWidget {
    Q_OBJECT
public:
    ButtonPanelView(ButtonPanelLayoutModel& model, ButtonPanelMarkingHooks* viewModel,
                    ButtonPanelViewCallbacks callbacks, ButtonPanelViewOptions options,
                    QWidget* parent = nullptr);
    ~ButtonPanelView() override;

    ButtonPanelLayoutModel& layoutModel() const { return m_model; }
    const ButtonPanelViewOptions& options() const { return m_options; }

    // Changes of the host's inputs.
    void setLayoutName(const QString& layoutName);
    // Whether the host presents the editing sheets; this view presents them otherwise.
    void setExternalSheetHosting(bool external);
    void setViewerOverlayScalesWithHostSize(bool scales);
    void setAllowsLayoutEditing(bool allows);

    bool canvasKeyboardFocus() const;
    void setCanvasKeyboardFocus(bool focus);

    // A click on a button in marking mode.
    void activateButton(const ButtonDefinition& button);
    // The edit toggle.
    void toggleEditingMode();

    ButtonPanelCanvas* canvas() const { return m_canvas; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    ButtonPanelEditingToolbarRow* toolbarRow() const { return m_toolbarRow; }
    QToolButton* editToggle() const { return m_editToggle; }
    ButtonPanelInspectorSidebarColumn* inspectorColumn() const { return m_inspector; }
    QMessageBox* deleteConfirmation() const { return m_deleteConfirmation; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool scaledOverlay() const;
    bool showsInspector() const;
    void syncLayoutModel();
    void buildContent();
    void layoutCanvasArea();
    void updateChrome();
    void updateInspector();
    void updateDeleteConfirmation();
    void clearEditingState();
    void applyLayoutEditingPermission();
    void logClick(const ButtonDefinition& button);

    ButtonPanelLayoutModel& m_model;
    ButtonPanelMarkingHooks* m_viewModel;
    ButtonPanelViewCallbacks m_callbacks;
    ButtonPanelViewOptions m_options;
    bool m_shownOnce = false;

    QWidget* m_stack = nullptr; // the canvas stack: canvas area, chrome, frame line
    QScrollArea* m_scrollArea = nullptr;
    ButtonPanelCanvas* m_canvas = nullptr;
    QWidget* m_frameLine = nullptr;
    QFrame* m_divider = nullptr;
    ButtonPanelInspectorSidebarColumn* m_inspector = nullptr;
    ButtonPanelEditingToolbarRow* m_toolbarRow = nullptr;
    QToolButton* m_editToggle = nullptr;
    ButtonPanelEditingSheetsModifier* m_sheets = nullptr;
    QPointer<QMessageBox> m_deleteConfirmation;
};
