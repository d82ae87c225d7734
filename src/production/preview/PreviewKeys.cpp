#include "production/preview/DazudadurePreviewController.h"

#include "state/AppState.h"

// The preview's keys, in a fixed order of decision. The monitor that calls this hands in only
// presses of the preview's own window, so typing in the projection or add-clips windows never
// closes, undoes or edits here.

namespace {

bool isCode(const KeyEventInfo& info, PlatformKeyCode key)
{
    return isKey(info, key);
}

} // namespace

bool DazudadurePreviewController::handlePreviewKeyDown(const PreviewKeyPress& press)
{
    const KeyEventInfo& info = press.info;
    const QString letter = info.charactersIgnoringModifiers.toLower();

    if (info.command && !info.option && !info.control) {
        if (press.textInputFocused)
            return false;
        if (isCode(info, PlatformKeyCode::z))
            return m_callbacks.onUndo && m_callbacks.onUndo();
        if (isCode(info, PlatformKeyCode::c)) {
            copySelectedItems();
            return !m_selectedItemIds.isEmpty();
        }
        if (isCode(info, PlatformKeyCode::v)) {
            if (!m_services.appState->listEditor().canPasteProductionItems())
                return false;
            pasteItemsAfterSelection();
            return true;
        }
        if (isCode(info, PlatformKeyCode::w)) {
            if (isModalPresented())
                return false;
            closePreview();
            return true;
        }
    }
    if (isCode(info, PlatformKeyCode::escape)) {
        if (isModalPresented())
            return false;
        closePreview();
        return true;
    }
    if (info.command || info.option || info.control)
        return false;
    if (press.textInputFocused)
        return false;
    if (press.clipsTableFocused &&
        (isCode(info, PlatformKeyCode::h) || isCode(info, PlatformKeyCode::g) ||
         isCode(info, PlatformKeyCode::deleteKey) || isCode(info, PlatformKeyCode::forwardDelete) ||
         isCode(info, PlatformKeyCode::downArrow) || isCode(info, PlatformKeyCode::upArrow)))
        return false;
    if (m_detailedEditContext)
        return routeDetailedEditKey(press);
    if (m_otherModalPresented && !m_showingEditItemCategory && !m_showingDeleteConfirmation)
        return false; // the diagram editor takes its own keys
    if (letter == QStringLiteral("?") || letter == QStringLiteral("¿") ||
        (info.keyCode == 27 && info.shift)) {
        if (isModalPresented())
            return false;
        setShowingShortcutsHelp(!m_showingShortcutsHelp);
        return true;
    }
    if (letter == QStringLiteral("j")) {
        if (info.isARepeat)
            return false;
        stepSpeedReverse();
        return true;
    }
    if (letter == QStringLiteral("k")) {
        togglePlayPause();
        return true;
    }
    if (letter == QStringLiteral("l")) {
        if (info.isARepeat)
            return false;
        stepSpeedForward();
        return true;
    }
    if (letter == QStringLiteral("n")) {
        stepFrameBackward();
        return true;
    }
    if (letter == QStringLiteral("m")) {
        stepFrameForward();
        return true;
    }
    const auto code = info.keyCode ? PlatformKeyCode(*info.keyCode) : PlatformKeyCode(-1);
    switch (code) {
    case PlatformKeyCode::h:
    case PlatformKeyCode::g: {
        if (info.isARepeat)
            return false;
        const int offset = code == PlatformKeyCode::h ? +1 : -1;
        if (canSelectAdjacentItem(offset))
            selectAdjacentItem(offset);
        return true;
    }
    case PlatformKeyCode::j:
        if (info.isARepeat)
            return false;
        stepSpeedReverse();
        return true;
    case PlatformKeyCode::l:
        if (info.isARepeat)
            return false;
        stepSpeedForward();
        return true;
    case PlatformKeyCode::k:
    case PlatformKeyCode::space:
        togglePlayPause();
        return true;
    case PlatformKeyCode::n:
        stepFrameBackward();
        return true;
    case PlatformKeyCode::m:
        stepFrameForward();
        return true;
    case PlatformKeyCode::i:
        setInPointAtPlayhead();
        return true;
    case PlatformKeyCode::o:
        setOutPointAtPlayhead();
        return true;
    case PlatformKeyCode::leftArrow:
        skipBackward(5);
        return true;
    case PlatformKeyCode::rightArrow:
        skipForward(5);
        return true;
    case PlatformKeyCode::downArrow:
        QTimer::singleShot(0, this, [this] { moveSelectionByArrow(+1); });
        return true;
    case PlatformKeyCode::upArrow:
        QTimer::singleShot(0, this, [this] { moveSelectionByArrow(-1); });
        return true;
    case PlatformKeyCode::deleteKey:
    case PlatformKeyCode::forwardDelete: {
        QList<QUuid> present;
        const QList<ProductionItem> items = previewItems();
        for (const QUuid& id : actionItemIds())
            for (const ProductionItem& item : items)
                if (item.id == id)
                    present.append(id);
        if (present.isEmpty())
            return false;
        requestDeleteItems(present);
        return true;
    }
    default:
        break;
    }
    if (press.characters.toLower() == QStringLiteral("ñ")) {
        const QList<QUuid> ids = actionItemIds();
        if (ids.size() < 2)
            openEditItemCategory();
        else
            openBulkEditItemCategory(ids);
        return true;
    }
    return false;
}

bool DazudadurePreviewController::routeDetailedEditKey(const PreviewKeyPress& press)
{
    const KeyEventInfo& info = press.info;
    const QString letter = info.charactersIgnoringModifiers.toLower();
    std::optional<PreviewDetailedEditKeyCommand> command;
    if (letter == QStringLiteral("n") || isKey(info, PlatformKeyCode::n))
        command = PreviewDetailedEditKeyCommand::stepFrameBackward;
    else if (letter == QStringLiteral("m") || isKey(info, PlatformKeyCode::m))
        command = PreviewDetailedEditKeyCommand::stepFrameForward;
    else if (letter == QStringLiteral("k") || isKey(info, PlatformKeyCode::k) ||
             isKey(info, PlatformKeyCode::space))
        command = PreviewDetailedEditKeyCommand::togglePlay;
    else if (letter == QStringLiteral("j") || isKey(info, PlatformKeyCode::j))
        command = PreviewDetailedEditKeyCommand::reverseSpeed;
    else if (letter == QStringLiteral("l") || isKey(info, PlatformKeyCode::l))
        command = PreviewDetailedEditKeyCommand::forwardSpeed;
    else if (isKey(info, PlatformKeyCode::deleteKey) || isKey(info, PlatformKeyCode::forwardDelete))
        command = PreviewDetailedEditKeyCommand::deleteSelection;
    if (!command)
        return false;
    m_detailedEditKeyCommand = command;
    emit detailedEditKeyCommandReady();
    return true;
}
