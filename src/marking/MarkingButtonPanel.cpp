#include "marking/MarkingButtonPanel.h"

#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "buttonpanel/ButtonPanelView.h"
#include "marking/MarkingCourtPickerPresenter.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"

#include <QShowEvent>
#include <QVBoxLayout>

QString placementName(MarkingButtonPanelPlacement placement)
{
    switch (placement) {
    case MarkingButtonPanelPlacement::auxiliaryWindow:
        return QStringLiteral("auxiliaryWindow");
    case MarkingButtonPanelPlacement::viewerOverlay:
        return QStringLiteral("viewerOverlay");
    case MarkingButtonPanelPlacement::curationSidebar:
        break;
    }
    return QStringLiteral("curationSidebar");
}

void MarkingButtonPanel::Hooks::handleDescriptorToggle(const QString& descriptor)
{
    m_viewModel.handleDescriptorToggle(descriptor);
}

void MarkingButtonPanel::Hooks::debugLog(const QString& event, const QString& detail)
{
    m_viewModel.debugLog(event, detail);
}

MarkingButtonPanel::MarkingButtonPanel(MarkingWorkspaceSession& session,
                                       MarkingViewModel& viewModel, AppState& store,
                                       ButtonPanelLayoutModel& layoutModel, Inputs inputs,
                                       QWidget* parent)
    : QWidget(parent), m_session(session), m_viewModel(viewModel), m_store(store),
      m_layoutModel(layoutModel), m_inputs(std::move(inputs)),
      m_hooks(std::make_unique<Hooks>(viewModel))
{
    setObjectName(QStringLiteral("markingButtonPanel"));
    const MarkingButtonPanelPlacement placement = m_inputs.placement;
    const bool window = placement == MarkingButtonPanelPlacement::auxiliaryWindow;
    if (window) {
        setAutoFillBackground(true);
        QPalette background = palette();
        background.setColor(QPalette::Window, uiColor(UiColor::windowBackground, palette()));
        setPalette(background);
    } else {
        setAttribute(Qt::WA_TranslucentBackground);
    }

    ButtonPanelViewOptions options;
    options.layoutName = m_store.loadActiveButtonLayout();
    options.embedsAsViewerOverlay = placement != MarkingButtonPanelPlacement::auxiliaryWindow;
    options.viewerOverlayScalesWithHostSize =
        placement == MarkingButtonPanelPlacement::viewerOverlay;
    options.allowsLayoutEditing = placement != MarkingButtonPanelPlacement::curationSidebar;
    options.useDetachedEditingWindow = usesDetachedEditingWindow();
    options.externalSheetHosting =
        usesDetachedEditingWindow() && m_session.isButtonPanelEditingMode();
    options.showsFloatingEditChrome = true;
    // A window on a small screen is narrower than many layouts: every button stays in sight.
    options.fitsHostWhileMarking = window;

    ButtonPanelViewCallbacks callbacks;
    callbacks.onMaster = [this] { masterTapHandler(); };
    callbacks.onCategory = [this](const QString& title, double pre, double post) {
        categoryTapHandler(title, pre, post);
    };
    callbacks.onDescriptorActivate = [this](const QString& title) { descriptorTapHandler(title); };
    callbacks.onSystemPickerActivate = [this](const ButtonDefinition& button) {
        handleSystemButton(button);
    };
    callbacks.onPlayerPickerActivate = [this](const ButtonDefinition& button) {
        handlePlayerButton(button);
    };
    m_view = new ButtonPanelView(m_layoutModel, m_hooks.get(), std::move(callbacks), options, this);

    auto* column = new QVBoxLayout(this);
    const int inset = window ? 10 : 0;
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(0);
    column->addWidget(m_view, 1);
    if (m_inputs.pickerFooter) {
        m_footer = m_inputs.pickerFooter->makePickerFooter(
            m_session.pickerSessionMemory(), [this] { openSystemsFromFooter(); },
            [this] { openPlayersFromFooter(); }, this);
        if (m_footer)
            column->addWidget(m_footer, 0, Qt::AlignHCenter);
    }

    m_courtPicker = new MarkingCourtPickerPresenter(m_viewModel, this,
                                                    [this] { return isCourtPickerPresented(); });

    // The layout in force and the marking state decide what the panel shows.
    connect(&m_store, &AppState::activeButtonLayoutNameChanged, this,
            [this] { m_view->setLayoutName(m_store.loadActiveButtonLayout()); });
    connect(&m_store, &AppState::selectedButtonLayoutNameChanged, this,
            [this] { m_view->setLayoutName(m_store.loadActiveButtonLayout()); });
    connect(&m_session, &MarkingWorkspaceSession::isButtonPanelEditingModeChanged, this,
            &MarkingButtonPanel::refreshFooter);
    connect(&m_session, &MarkingWorkspaceSession::isButtonPanelEditingModeChanged, this, [this] {
        m_view->setExternalSheetHosting(usesDetachedEditingWindow() &&
                                        m_session.isButtonPanelEditingMode());
    });
    connect(&m_session, &MarkingWorkspaceSession::isIAClipTaggingModeChanged, this,
            &MarkingButtonPanel::refreshFooter);
    connect(&m_viewModel, &MarkingViewModel::selectedActionIndexChanged, this,
            &MarkingButtonPanel::refreshFooter);
    connect(&m_layoutModel, &ButtonPanelLayoutModel::buttonsChanged, this,
            &MarkingButtonPanel::refreshFooter);
    connect(&m_session, &MarkingWorkspaceSession::showingTrimEditorChanged, m_courtPicker,
            &MarkingCourtPickerPresenter::update);
    refreshFooter();
}

MarkingButtonPanel::~MarkingButtonPanel() = default;

void MarkingButtonPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        attachLayoutModel();
    m_courtPicker->update();
}

// --- Derived values ---------------------------------------------------------------------------

bool MarkingButtonPanel::isRowTaggingMode() const
{
    if (m_inputs.placement == MarkingButtonPanelPlacement::curationSidebar &&
        m_inputs.curationTargetMarkId)
        return true;
    if (m_session.isIAClipTaggingMode())
        return true;
    const auto selected = m_viewModel.selectedActionIndex();
    return selected && m_viewModel.isIASegmentAction(*selected);
}

std::optional<QUuid> MarkingButtonPanel::resolvedCurationTargetMarkId() const
{
    if (m_inputs.placement == MarkingButtonPanelPlacement::curationSidebar &&
        m_inputs.curationTargetMarkId)
        return m_inputs.curationTargetMarkId();
    const auto selected = m_viewModel.selectedActionIndex();
    const bool segment = selected && m_viewModel.isIASegmentAction(*selected);
    if (m_session.isIAClipTaggingMode() || segment)
        return selected ? m_viewModel.actionIdentifier(*selected) : std::nullopt;
    return std::nullopt;
}

bool MarkingButtonPanel::usesDetachedEditingWindow() const
{
    switch (m_inputs.placement) {
    case MarkingButtonPanelPlacement::auxiliaryWindow:
        return !m_session.buttonPanelUsesViewerOverlay();
    case MarkingButtonPanelPlacement::viewerOverlay:
        return true;
    case MarkingButtonPanelPlacement::curationSidebar:
        break;
    }
    return false;
}

bool MarkingButtonPanel::layoutHasPickerButton() const
{
    for (const ButtonDefinition& button : m_layoutModel.buttons()) {
        if (button.type == ButtonType::systemPicker || button.type == ButtonType::playerPicker)
            return true;
    }
    return false;
}

bool MarkingButtonPanel::showsPickerFooter() const
{
    return !m_session.isButtonPanelEditingMode() && !isRowTaggingMode() &&
           m_inputs.placement != MarkingButtonPanelPlacement::curationSidebar &&
           layoutHasPickerButton();
}

bool MarkingButtonPanel::isCourtPickerPresented() const
{
    return m_viewModel.awaitingCourtCoordinateTap() && !m_session.showingTrimEditor() &&
           m_inputs.placement == MarkingButtonPanelPlacement::auxiliaryWindow;
}

void MarkingButtonPanel::refreshFooter()
{
    if (m_footer)
        m_footer->setVisible(showsPickerFooter());
}

// --- Layout model -----------------------------------------------------------------------------

void MarkingButtonPanel::attachLayoutModel()
{
    // A panel shown while the panel is edited joins the editing.
    if (m_session.isButtonPanelEditingMode() && !m_layoutModel.editingMode())
        m_layoutModel.setEditingMode(true);
    m_layoutModel.onEditingModeChanged = [this](bool editing) { openButtonPanelEditor(editing); };
    m_layoutModel.onLayoutChanged = [this](const QString& name) { handleLayoutChanged(name); };
    m_layoutModel.onLayoutSaved = [this] { handleLayoutSaved(); };
}

void MarkingButtonPanel::openButtonPanelEditor(bool editing)
{
    // Closing the edit window ends the editing flags again: one pass is enough.
    if (m_inEditorChange)
        return;
    m_inEditorChange = true;
    m_session.setIsButtonPanelEditingMode(editing);
    MarkingWindowManager* windows = m_session.windowManager();
    bool pause = editing;
    if (usesDetachedEditingWindow()) {
        if (editing) {
            if (windows)
                windows->showButtonPanelEditWindow();
        } else if (windows && windows->buttonPanelEditWindow()) {
            windows->closeButtonPanelEditWindow(); // stores the window's frame first
        }
    } else if (!editing) {
        pause = false;
    }
    if (pause) {
        if (const auto& player = m_store.player()) {
            player->pause();
            player->setRate(0.0);
        }
        m_session.pausePlayback(m_store);
    }
    m_inEditorChange = false;
}

void MarkingButtonPanel::enableCourtCoordinatesFor(const QString& layoutName)
{
    // Court positions are only ever switched on here.
    if (!m_store.buttonLayoutRequestsCourtCoordinates(layoutName))
        return;
    m_session.setCourtCoordinatesEnabled(true);
    m_store.setCourtCoordinatesEnabled(true);
}

void MarkingButtonPanel::handleLayoutChanged(const QString& layoutName)
{
    m_store.selectButtonLayout(layoutName);
    enableCourtCoordinatesFor(layoutName);
}

void MarkingButtonPanel::handleLayoutSaved()
{
    enableCourtCoordinatesFor(m_store.activeButtonLayoutName());
}
