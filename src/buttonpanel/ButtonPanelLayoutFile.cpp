#include "buttonpanel/ButtonPanelLayoutModel.h"

#include "buttonpanel/ButtonPanelFileWriter.h"
#include "model/JsonCoding.h"
#include "platform/ErrorDescriptions.h"
#include "platform/Localization.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kLoadFailureTitle = QStringLiteral("marking.no.se.pudo.cargar.la.botonera");
const QString kSaveFailureTitle = QStringLiteral("marking.no.se.pudo.guardar.la.botonera");
const QString kTakenNameKey = QStringLiteral("app.ya.existe.un.elemento.con.ese.nombre");

constexpr CGRectCodable kMasterFrame{300, 72, 160, 50};
constexpr CGRectCodable kSystemPickerFrame{40, 52, 160, 50};
constexpr CGRectCodable kPlayerPickerFrame{210, 52, 160, 50};

ButtonDefinition makeStandardButton(const char* titleKey, ButtonType type,
                                    const CGRectCodable& frame, const char* background)
{
    ButtonDefinition button;
    button.id = QUuid::createUuid();
    button.title = localizedAppString(QString::fromLatin1(titleKey));
    button.type = type;
    button.frame = frame;
    button.backgroundColor = QString::fromLatin1(background);
    button.foregroundColor = QStringLiteral("#FFFFFF");
    button.shape = ButtonShape::roundedRect;
    button.fontSize = 16;
    return button;
}

// A standard button's place moved right past every frame it would cover, so that no standard
// button hides another and every one can be pressed.
CGRectCodable clearOf(CGRectCodable frame, const QList<CGRectCodable>& taken)
{
    constexpr double gap = 10;
    const auto covers = [&frame](const CGRectCodable& other) {
        return frame.originX < other.originX + other.width &&
               other.originX < frame.originX + frame.width &&
               frame.originY < other.originY + other.height &&
               other.originY < frame.originY + frame.height;
    };
    for (qsizetype step = 0; step <= taken.size(); ++step) {
        const auto hit = std::find_if(taken.begin(), taken.end(), covers);
        if (hit == taken.end())
            break;
        frame.originX = hit->originX + hit->width + gap;
    }
    return frame;
}

QList<CGRectCodable> framesOf(const QList<ButtonDefinition>& buttons)
{
    QList<CGRectCodable> frames;
    for (const ButtonDefinition& button : buttons)
        frames.append(button.frame);
    return frames;
}

bool hasButtonOfType(const QList<ButtonDefinition>& buttons, ButtonType type)
{
    return std::any_of(buttons.begin(), buttons.end(),
                       [type](const ButtonDefinition& button) { return button.type == type; });
}

bool shortcutIIsTaken(const QList<ButtonDefinition>& buttons)
{
    return std::any_of(buttons.begin(), buttons.end(), [](const ButtonDefinition& button) {
        return button.shortcut && button.shortcut->toUpper() == QStringLiteral("I");
    });
}

// Blank but for line breaks: white space other than line breaks only.
bool isBlankShortcut(const std::optional<QString>& shortcut)
{
    if (!shortcut)
        return true;
    for (const QChar c : *shortcut) {
        const bool lineBreak = c == u'\n' || c == u'\r' || c == QChar(0x0B) || c == QChar(0x0C) ||
                               c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029);
        if (!c.isSpace() || lineBreak)
            return false;
    }
    return true;
}

// Later buttons that repeat an earlier id get their own, so that a click selects one button.
void giveRepeatedIdsTheirOwn(QList<ButtonDefinition>& buttons)
{
    QSet<QUuid> seen;
    for (ButtonDefinition& button : buttons) {
        if (seen.contains(button.id))
            button.id = QUuid::createUuid();
        seen.insert(button.id);
    }
}

} // namespace

ButtonDefinition ButtonPanelLayoutModel::makeMasterButton(const CGRectCodable& frame,
                                                          const std::optional<QString>& shortcut)
{
    ButtonDefinition button =
        makeStandardButton("marking.magico", ButtonType::master, frame, "#34C759");
    button.shortcut = shortcut;
    return button;
}

ButtonDefinition ButtonPanelLayoutModel::makeSystemPickerButton(const CGRectCodable& frame)
{
    ButtonDefinition button =
        makeStandardButton("marking.sistema", ButtonType::systemPicker, frame, "#FF9500");
    button.markPreSeconds = 2;
    button.markPostSeconds = 2;
    return button;
}

ButtonDefinition ButtonPanelLayoutModel::makePlayerPickerButton(const CGRectCodable& frame)
{
    return makeStandardButton("marking.jugadores", ButtonType::playerPicker, frame, "#5856D6");
}

bool ButtonPanelLayoutModel::ensureMasterButton(
    const std::optional<CGRectCodable>& storedMasterFrame)
{
    if (hasButtonOfType(m_buttons, ButtonType::master))
        return false;
    const std::optional<QString> shortcut =
        shortcutIIsTaken(m_buttons) ? std::nullopt : std::optional(QStringLiteral("I"));
    CGRectCodable frame = kMasterFrame;
    if (storedMasterFrame) {
        frame = *storedMasterFrame;
    } else {
        // Clear of the buttons there and of the pickers that complete the panel after it.
        QList<CGRectCodable> taken = framesOf(m_buttons);
        if (!hasButtonOfType(m_buttons, ButtonType::systemPicker))
            taken.append(kSystemPickerFrame);
        if (!hasButtonOfType(m_buttons, ButtonType::playerPicker))
            taken.append(kPlayerPickerFrame);
        frame = clearOf(frame, taken);
    }
    m_buttons.append(makeMasterButton(frame, shortcut));
    emit buttonsChanged();
    return true;
}

bool ButtonPanelLayoutModel::ensureMasterButtonShortcut()
{
    bool changed = false;
    const qsizetype count = m_buttons.size();
    for (qsizetype i = 0; i < count; ++i) {
        ButtonDefinition& button = m_buttons[i];
        if (button.type != ButtonType::master || !isBlankShortcut(button.shortcut) ||
            shortcutIIsTaken(m_buttons))
            continue;
        button.shortcut = QStringLiteral("I");
        changed = true;
    }
    if (changed)
        emit buttonsChanged();
    return changed;
}

bool ButtonPanelLayoutModel::ensureSystemPickerButton()
{
    if (hasButtonOfType(m_buttons, ButtonType::systemPicker))
        return false;
    m_buttons.append(makeSystemPickerButton(clearOf(kSystemPickerFrame, framesOf(m_buttons))));
    emit buttonsChanged();
    return true;
}

bool ButtonPanelLayoutModel::ensurePlayerPickerButton()
{
    if (hasButtonOfType(m_buttons, ButtonType::playerPicker))
        return false;
    m_buttons.append(makePlayerPickerButton(clearOf(kPlayerPickerFrame, framesOf(m_buttons))));
    emit buttonsChanged();
    return true;
}

bool ButtonPanelLayoutModel::completeStandardButtons()
{
    // A stored master frame plays no part here: a save puts a new master at its default place.
    const bool master = ensureMasterButton(std::nullopt);
    const bool system = ensureSystemPickerButton();
    const bool player = ensurePlayerPickerButton();
    return master || system || player;
}

void ButtonPanelLayoutModel::saveCurrentLayout()
{
    completeStandardButtons();
    ButtonLayoutSnapshot snapshot;
    snapshot.buttons = m_buttons;
    snapshot.createdAt = Date::fromDateTime(QDateTime::currentDateTimeUtc());
    const QString path = m_store.buttonLayoutFileURL(m_currentLayoutName);
    const QString name = m_currentLayoutName;
    QByteArray bytes;
    try {
        bytes = dumpJsonDocument(snapshot.toJson());
    } catch (const std::exception& error) {
        finishSave(path, name, {false, localizedErrorDescription(error)});
        return;
    }
    // A name that is not the one its file lists under ("Bue\0na", "Buena.bt\0.x") leads to
    // another panel's file, which is a taken name: that panel is never written over.
    if (!entryExists(path)) {
        m_filesMadeHere.insert(path);
    } else if (stemOfPath(path) != name && !m_filesMadeHere.contains(path)) {
        finishSave(path, name, {false, localizedAppString(kTakenNameKey)});
        return;
    }
    if (!protectUnreadableFile(path)) {
        finishSave(
            path, name,
            {false, localizedAppString(QStringLiteral("marking.botonera.ilegible.sin.copia"))});
        return;
    }
    // The bytes are fixed now; the disk write and its sync run off the main thread.
    ButtonPanelFileWriter::shared().submit(
        path, bytes, this, [this, path, name](const ButtonPanelFileWriter::Outcome& outcome) {
            finishSave(path, name, outcome);
        });
}

void ButtonPanelLayoutModel::flushPendingSaves()
{
    ButtonPanelFileWriter::shared().flush();
}

void ButtonPanelLayoutModel::finishSave(const QString& path, const QString& name,
                                        const ButtonPanelFileWriter::Outcome& outcome)
{
    if (outcome.written) {
        m_failedSaves.remove(path);
        m_knownPanelFiles.insert(path);
    } else {
        if (!entryExists(path))
            m_filesMadeHere.remove(path);
        if (!m_failedSaves.contains(path)) {
            // Once per panel until a save succeeds: a read-only folder must not alert on every
            // nudge.
            m_failedSaves.insert(path);
            m_store.reportFailure(kSaveFailureTitle, name, outcome.error);
        }
    }
    if (onLayoutSaved && !m_destroying)
        onLayoutSaved();
}

// A file that exists but does not read as a panel is copied aside before it is replaced. False
// when it must not be replaced because no copy could be made.
bool ButtonPanelLayoutModel::protectUnreadableFile(const QString& path)
{
    if (!m_knownPanelFiles.contains(path) && !m_unreadableFiles.contains(path)) {
        if (!fileExists(path)) {
            m_knownPanelFiles.insert(path);
            return true;
        }
        StorageError readError;
        const auto bytes = readWholeFile(path, &readError);
        QString problem = readError.description;
        if (bytes) {
            try {
                ButtonLayoutSnapshot::fromJson(parseJsonDocument(*bytes));
                m_knownPanelFiles.insert(path);
                return true;
            } catch (const std::exception& error) {
                problem = localizedErrorDescription(error);
            }
        }
        m_unreadableFiles.insert(path, problem);
    }
    const auto unreadable = m_unreadableFiles.constFind(path);
    if (unreadable == m_unreadableFiles.constEnd())
        return true;
    const QFileInfo info(path);
    if (info.exists() && !info.isReadable())
        return false; // no copy can be made of what cannot be read
    // Without a copy the damaged file stays as it is: the save fails and says so.
    if (info.exists() && !m_store.setAsideUnreadableFile(path, *unreadable))
        return false;
    m_unreadableFiles.remove(path);
    return true;
}

void ButtonPanelLayoutModel::reloadCurrentLayout()
{
    readLayoutFile(m_currentLayoutName);
}

void ButtonPanelLayoutModel::loadLayout(const QString& name)
{
    setCurrentLayoutName(name);
    readLayoutFile(name);
    if (onLayoutChanged)
        onLayoutChanged(name);
}

void ButtonPanelLayoutModel::readLayoutFile(const QString& name)
{
    // Our own writes of the panel reach the disk before it is read.
    ButtonPanelFileWriter::shared().flush();
    const QString path = m_store.buttonLayoutFileURL(name);
    if (!fileExists(path)) {
        // A panel that was never saved (the "default" panel at first start) is made quietly.
        setButtons({});
        saveCurrentLayout();
        m_buttonsLoadedForLayoutName = m_currentLayoutName;
        return;
    }
    std::optional<ButtonLayoutSnapshot> snapshot;
    StorageError readError;
    QString problem;
    if (const auto bytes = readWholeFile(path, &readError)) {
        try {
            snapshot = ButtonLayoutSnapshot::fromJson(parseJsonDocument(*bytes));
        } catch (const std::exception& error) {
            problem = localizedErrorDescription(error);
        }
    } else {
        problem = readError.description;
    }
    if (!snapshot) {
        // Reported once per file and run; the file is copied aside before the first save.
        m_store.reportUnreadableOnce(kLoadFailureTitle, path, problem);
        m_knownPanelFiles.remove(path);
        m_unreadableFiles.insert(path, problem);
        m_buttons.clear();
        completeStandardButtons();
        emit buttonsChanged();
        m_buttonsLoadedForLayoutName = m_currentLayoutName;
        return;
    }
    m_knownPanelFiles.insert(path);
    m_unreadableFiles.remove(path);
    QList<ButtonDefinition> buttons = snapshot->buttons;
    giveRepeatedIdsTheirOwn(buttons);
    const bool loadedEmpty = buttons.isEmpty();
    setButtons(buttons);
    bool repaired = ensureMasterButton(snapshot->masterButtonFrame);
    if (!loadedEmpty)
        repaired = ensureMasterButtonShortcut() || repaired;
    repaired = ensureSystemPickerButton() || repaired;
    repaired = ensurePlayerPickerButton() || repaired;
    if (repaired || snapshot->masterButtonFrame)
        saveCurrentLayout();
    m_buttonsLoadedForLayoutName = m_currentLayoutName;
}
