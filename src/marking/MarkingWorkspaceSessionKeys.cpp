#include "marking/MarkingWorkspaceSession.h"

#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "marking/MarkingButtonPanelFiles.h"
#include "marking/MarkingKeyMonitor.h"
#include "platform/NotificationCenter.h"
#include "state/AppState.h"
#include "storage/PersistenceFailureAlert.h"

#include <cmath>

using K = PlatformKeyCode;

void MarkingWorkspaceSession::installKeyMonitor(MarkingViewModel& viewModel, AppState& store)
{
    if (m_keyMonitor)
        return;
    m_keyMonitor = new MarkingKeyMonitor(this, &viewModel, &store, this);
}

void MarkingWorkspaceSession::removeKeyMonitor()
{
    delete m_keyMonitor;
    m_keyMonitor = nullptr;
}

bool MarkingWorkspaceSession::handleKeyEvent(const MarkingKeyPress& key,
                                             MarkingViewModel& viewModel, AppState& store)
{
    if (m_windowManager && key.window &&
        key.window == m_windowManager->auxiliaryWindow(MarkingAuxiliaryWindowKind::courtShotChart))
        return false;
    if (m_windowManager && m_windowManager->isPlayDiagramWindowKey(key.window))
        return false;
    if (key.hasControlOptionOrCommand())
        return false;
    if (key.focus == MarkingKeyPress::Focus::textInput)
        return false;
    if (key.focus == MarkingKeyPress::Focus::itemView && key.isArrow())
        return false;
    if (m_isButtonPanelEditingMode)
        return key.is(K::k) || key.is(K::space);

    if (key.is(K::l)) {
        stepSpeedForward(store);
        return true;
    }
    if (key.is(K::j)) {
        stepSpeedReverse(store);
        return true;
    }
    if (key.is(K::k) || key.is(K::space)) {
        togglePlayPause(store);
        return true;
    }
    if (key.is(K::n)) {
        stepFrameBackward(store);
        return true;
    }
    if (key.is(K::m)) {
        stepFrameForward(store);
        return true;
    }
    if (key.is(K::escape)) {
        if (m_showingTrimEditor) {
            setShowingTrimEditor(false);
            return true;
        }
        if (viewModel.isEditingAction()) {
            viewModel.cancelSelectedActionEdit();
            return true;
        }
        if (m_showingNotesEditor) {
            setShowingNotesEditor(false);
            return true;
        }
        return false;
    }
    if (key.is(K::leftArrow) || key.is(K::rightArrow) || key.is(K::downArrow) ||
        key.is(K::upArrow)) {
        const double seconds = key.is(K::leftArrow) || key.is(K::rightArrow) ? 5.0 : 10.0;
        if (key.is(K::leftArrow) || key.is(K::downArrow))
            seekBackwardSeconds(seconds, store);
        else
            seekForwardSeconds(seconds, store);
        return true;
    }
    const QString characters = key.lowerCharacters();
    if (characters == QStringLiteral("ñ")) {
        openNotesForLastAction(viewModel);
        return true;
    }
    if (characters.isEmpty())
        return false;
    return handleButtonShortcut(characters.at(0), viewModel, store);
}

void MarkingWorkspaceSession::togglePlayPause(AppState& store)
{
    if (m_isButtonPanelEditingMode || !store.player())
        return;
    store.cancelAnalysisAutoResumeSeek();
    if (store.player()->rate() != 0.0)
        pausePlayback(store);
    else
        applySpeedMode(MarkingSpeedMode::normal(), store);
}

void MarkingWorkspaceSession::openNotesForLastAction(MarkingViewModel& viewModel)
{
    if (m_isButtonPanelEditingMode || viewModel.actions().isEmpty())
        return;
    viewModel.selectAction(viewModel.actions().size() - 1);
    setShowingNotesEditor(true);
}

QString MarkingWorkspaceSession::shortcutTimeText(AppState& store) const
{
    if (const auto seconds = currentPlaybackSecondsIfReady(store))
        return QString::asprintf("%.2fs", *seconds);
    if (store.player())
        return QString::asprintf("%.2fs", store.player()->currentTimeSeconds());
    return QStringLiteral("sin tiempo (player nil?)");
}

bool MarkingWorkspaceSession::handleButtonShortcut(QChar key, MarkingViewModel& viewModel,
                                                   AppState& store)
{
    const std::optional<QList<ButtonDefinition>> buttons =
        buttonsOfPanel(store.loadActiveButtonLayout(), store);
    if (!buttons || buttons->isEmpty())
        return false;
    const QString typed = QString(key).toLower();
    const ButtonDefinition* match = nullptr;
    for (const ButtonDefinition& button : *buttons) {
        if (!button.shortcut)
            continue;
        const QString shortcut = button.shortcut->trimmed();
        if (!shortcut.isEmpty() && shortcut.toLower() == typed) {
            match = &button;
            break;
        }
    }
    if (!match)
        return false;
    viewModel.debugLog(QStringLiteral("atajo botón"),
                       QStringLiteral("tipo=") + storedText(match->type) + QStringLiteral(" «") +
                           match->title + QStringLiteral("» atajo=") + typed +
                           QStringLiteral(" tiempo=") + shortcutTimeText(store));
    switch (match->type) {
    case ButtonType::category:
        captureMarkTime(viewModel, store,
                        MarkingViewModel::MarkLead{match->markPreSeconds, match->markPostSeconds},
                        true);
        viewModel.handleCategoryTap(match->title, match->markPreSeconds, match->markPostSeconds);
        break;
    case ButtonType::descriptor:
        captureMarkTime(viewModel, store, std::nullopt, true);
        viewModel.handleDescriptorToggle(match->title);
        break;
    case ButtonType::master:
        handleMasterShortcut(viewModel, store);
        break;
    case ButtonType::systemPicker:
        if (!match->isEnabled)
            break;
        if (viewModel.stage() == MarkingViewModel::Stage::idle) {
            viewModel.showMarkingFlowBanner(MarkingViewModel::bannerMarkStartFirst,
                                            MarkingViewModel::bannerSeconds);
            break;
        }
        pauseForPicker(store);
        setSystemPickerContext(ButtonPanelSystemPickerContext{
            QUuid::createUuid(), match->markPreSeconds, match->markPostSeconds});
        break;
    case ButtonType::playerPicker:
        if (!match->isEnabled)
            break;
        if (!viewModel.currentCategory()) {
            viewModel.showMarkingFlowBanner(MarkingViewModel::bannerChooseSystemFirst,
                                            MarkingViewModel::bannerSeconds);
            break;
        }
        setPlayerPickerContext(ButtonPanelPlayerPickerContext{QUuid::createUuid()});
        break;
    }
    return true;
}

void MarkingWorkspaceSession::handleMasterShortcut(MarkingViewModel& viewModel, AppState& store)
{
    viewModel.debugLog(
        QStringLiteral("atajo MAESTRO"),
        QStringLiteral("tiempo=") + shortcutTimeText(store) + QStringLiteral(" edición=") +
            (m_isButtonPanelEditingMode ? QStringLiteral("true") : QStringLiteral("false")));
    captureMarkTime(viewModel, store, std::nullopt, false);
    viewModel.handleMasterTap();
}

std::optional<QList<ButtonDefinition>> MarkingWorkspaceSession::buttonsOfPanel(const QString& name,
                                                                               AppState& store)
{
    if (buttonPanelLayoutModel && buttonPanelLayoutModel->currentLayoutName() == name)
        return buttonPanelLayoutModel->buttons();
    const MarkingButtonPanelFiles::Read read =
        MarkingButtonPanelFiles::readButtons(store.buttonLayoutFileUrl(name).toLocalFile());
    // A panel that was never saved is no error; an unreadable one is told once per run.
    if (read.firstFailure)
        reportPanelFailure(name, read.error);
    return read.buttons;
}

void MarkingWorkspaceSession::reportPanelFailure(const QString& name, const QString& error)
{
    const PersistenceFailureAlert alert{QUuid::createUuid(), panelFailureTitle,
                                        name + QStringLiteral(": ") + error};
    m_notifications.post(PersistenceNotification::didFail,
                         {{PersistenceFailureAlert::objectKey(), QVariant::fromValue(alert)}});
}

bool MarkingWorkspaceSession::handleCourtPanelKeyDown(const MarkingKeyPress& key,
                                                      MarkingViewModel& viewModel, AppState& store,
                                                      const QList<QUuid>& shotIds,
                                                      const QList<Mark>& marks)
{
    if (key.hasControlOptionOrCommand() || key.focus == MarkingKeyPress::Focus::textInput)
        return false;
    const QString characters = key.lowerCharacters();
    const bool frameStepKey = characters == QStringLiteral("n") ||
                              characters == QStringLiteral("m") || key.is(K::n) || key.is(K::m);
    // Held keys act once, except the frame steps.
    const auto repeatBlocks = [&] { return key.info.isARepeat && !frameStepKey; };
    const auto stepShot = [&](qsizetype delta) {
        if (stepCourtShotPlaylist(delta, store, marks))
            return true;
        if (shotIds.isEmpty()) {
            const auto selected = viewModel.selectedActionIndex();
            if (!viewModel.canMoveSelection(delta) || !selected)
                return true;
            const std::optional<double> start = viewModel.selectAction(*selected + delta);
            if (start)
                seekToMs(qint64(std::trunc(*start * 1000.0)), store, false);
            return true;
        }
        const QUuid chosen = delta > 0 ? shotIds.first() : shotIds.last();
        setCourtShotPlaylistMarkIds(shotIds);
        setCourtShotPlaylistCursor(shotIds.indexOf(chosen));
        if (courtShotPlaylistOnMarkFocused)
            courtShotPlaylistOnMarkFocused(chosen);
        for (const Mark& mark : marks) {
            if (mark.id == chosen) {
                seekToMs(mark.tInMs, store, true);
                break;
            }
        }
        return true;
    };

    if (characters == QStringLiteral("j") || key.is(K::j)) {
        if (repeatBlocks())
            return false;
        stepSpeedReverse(store);
        return true;
    }
    if (characters == QStringLiteral("l") || key.is(K::l)) {
        if (repeatBlocks())
            return false;
        stepSpeedForward(store);
        return true;
    }
    if (characters == QStringLiteral("k") || key.is(K::k) || key.is(K::space)) {
        togglePlayPause(store);
        return true;
    }
    if (key.is(K::n) || key.is(K::m)) {
        if (key.is(K::n))
            stepFrameBackward(store);
        else
            stepFrameForward(store);
        return true;
    }
    if (key.is(K::leftArrow) || key.is(K::downArrow)) {
        seekBackwardSeconds(key.is(K::leftArrow) ? 5.0 : 10.0, store);
        return true;
    }
    if (key.is(K::rightArrow) || key.is(K::upArrow)) {
        seekForwardSeconds(key.is(K::rightArrow) ? 5.0 : 10.0, store);
        return true;
    }
    if (key.is(K::h) || key.is(K::g)) {
        if (repeatBlocks())
            return false;
        return stepShot(key.is(K::h) ? 1 : -1);
    }
    return false;
}
