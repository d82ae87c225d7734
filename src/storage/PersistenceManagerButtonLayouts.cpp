#include "storage/PersistenceManager.h"

#include "model/JsonCoding.h"
#include "platform/ErrorDescriptions.h"
#include "storage/StorageDebugLog.h"
#include "storage/StorageFiles.h"

#include <QDir>

#include <algorithm>

namespace {
// A fixed text, the same in every language: the panel's stored name and file name.
const QString kTemplateName = QStringLiteral("ANÁLISIS DE RENDIMIENTO");

ButtonDefinition makeButton(const QString& title, ButtonType type, const CGRectCodable& frame,
                            const QString& background)
{
    ButtonDefinition button;
    button.id = QUuid::createUuid();
    button.title = title;
    button.type = type;
    button.frame = frame;
    button.backgroundColor = background;
    button.foregroundColor = QStringLiteral("#FFFFFF");
    button.shape = ButtonShape::roundedRect;
    button.fontSize = 16;
    return button;
}

// The eight buttons of the built-in panel: the master, the two pickers and five descriptor
// buttons that ask for a court position.
QList<ButtonDefinition> templateButtons(const std::function<QString(const QString&)>& title)
{
    QList<ButtonDefinition> buttons;
    ButtonDefinition master =
        makeButton(title(QStringLiteral("marking.magico")), ButtonType::master, {480, 52, 160, 50},
                   QStringLiteral("#34C759"));
    master.shortcut = QStringLiteral("I");
    buttons.append(master);
    ButtonDefinition system =
        makeButton(title(QStringLiteral("marking.sistema")), ButtonType::systemPicker,
                   {40, 52, 160, 50}, QStringLiteral("#FF9500"));
    system.markPreSeconds = 2;
    system.markPostSeconds = 2;
    buttons.append(system);
    buttons.append(makeButton(title(QStringLiteral("marking.jugadores")), ButtonType::playerPicker,
                              {210, 52, 160, 50}, QStringLiteral("#5856D6")));
    const QStringList titles{"+2", "-2", "+3", "-3", title(QStringLiteral("marking.falta"))};
    const QStringList colors{"#34C759", "#FF3B30", "#248A3C", "#D70015", "#AF52DE"};
    for (int i = 0; i < 5; ++i) {
        const int column = i < 3 ? i : i - 3;
        const int row = i < 3 ? 0 : 1;
        ButtonDefinition button =
            makeButton(titles[i], ButtonType::descriptor,
                       {40.0 + 148 * column, 128.0 + 58 * row, 136, 50}, colors[i]);
        button.fontSize = 15;
        button.requestsCourtCoordinates = true;
        buttons.append(button);
    }
    return buttons;
}
} // namespace

QString PersistenceManager::defaultButtonLayoutTemplateName()
{
    return kTemplateName;
}

QString PersistenceManager::buttonLayoutFileName(const QString& name)
{
    // Applied until it changes nothing, so that the name a panel lists under (its file's stem)
    // leads back to the same file; a cleaned name that still ended in an extension would list
    // under one name and be written under another. Every round after the first shortens the
    // name, so this ends.
    QString stem = name;
    while (true) {
        const QString next = sanitizedFileName(deletingPathExtension(stem));
        if (next == stem)
            return stem + QStringLiteral(".bt");
        stem = next;
    }
}

QString PersistenceManager::buttonLayoutFileURL(const QString& name) const
{
    return QDir(buttonLayoutFolder()).filePath(buttonLayoutFileName(name));
}

QStringList PersistenceManager::listButtonLayouts()
{
    // The panel of the name "layout" never survives a listing; one that does not decode is
    // copied aside first, so that nothing unreadable is deleted without a copy.
    const QString layoutPath = buttonLayoutFileURL(QStringLiteral("layout"));
    if (isRegularFile(layoutPath)) {
        StorageError error;
        const auto bytes = readWholeFile(layoutPath, &error);
        QString problem = error.description;
        if (bytes) {
            try {
                ButtonLayoutSnapshot::fromJson(parseJsonDocument(*bytes));
            } catch (const DecodingError& decodingError) {
                problem = localizedErrorDescription(decodingError);
            }
        }
        if (!problem.isEmpty() && !setAsideUnreadableFile(layoutPath, problem))
            return listedButtonLayoutNames();
    }
    deleteButtonLayout(QStringLiteral("layout"));
    return listedButtonLayoutNames();
}

QStringList PersistenceManager::listedButtonLayoutNames() const
{
    QStringList names;
    for (const QString& path : listFolderWithExtension(buttonLayoutFolder(), "bt", true)) {
        const QString name = stemOfPath(path);
        if (name.toLower() != QStringLiteral("layout"))
            names.append(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void PersistenceManager::deleteButtonLayout(const QString& name, const QString& keptFilePath)
{
    const QString path = buttonLayoutFileURL(name);
    // A rename whose old and new names address one file must not delete what it just wrote.
    if (!keptFilePath.isEmpty() && isSameFile(path, keptFilePath))
        return;
    // The entry itself goes: a link is removed, never what it points to.
    removeFile(path);
}

void PersistenceManager::installDefaultButtonLayoutTemplate(
    const std::function<QString(const QString& key)>& localizedTitle)
{
    const QString path = buttonLayoutFileURL(kTemplateName);
    // A missing template is the normal first start: installed without an alert.
    if (fileExists(path)) {
        StorageError error;
        const auto bytes = readWholeFile(path, &error);
        QString problem = error.description;
        if (bytes) {
            try {
                ButtonLayoutSnapshot::fromJson(parseJsonDocument(*bytes));
                return;
            } catch (const DecodingError& decodingError) {
                problem = localizedErrorDescription(decodingError);
            }
        }
        reportFailure(QStringLiteral("marking.no.se.pudo.cargar.la.botonera"), kTemplateName,
                      problem);
        // Replaced only once a copy of it lies beside it.
        if (!setAsideUnreadableFile(path, problem))
            return;
    }
    ButtonLayoutSnapshot panel;
    panel.buttons = templateButtons(localizedTitle);
    panel.createdAt = Date::fromDateTime(QDateTime::currentDateTimeUtc());
    StorageError error;
    if (!writeFileAtomically(path, dumpJsonDocument(panel.toJson()), &error))
        reportFailure(QStringLiteral("marking.no.se.pudo.guardar.la.botonera"), kTemplateName,
                      error.description);
    storageDebugLog(QStringLiteral("📋 Instalada plantilla de botonera «%1»").arg(kTemplateName));
}
