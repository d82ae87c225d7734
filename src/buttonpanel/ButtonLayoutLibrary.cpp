#include "buttonpanel/ButtonLayoutLibrary.h"

#include "buttonpanel/ButtonLayoutFileSummaries.h"
#include "buttonpanel/ButtonPanelFileWriter.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "model/JsonCoding.h"
#include "platform/DiagnosticLog.h"
#include "platform/ErrorDescriptions.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"

#include <QDir>
#include <QFileInfo>

const QString ButtonLayoutLibrary::loadFailureTitle =
    QStringLiteral("marking.no.se.pudo.cargar.la.botonera");
const QString ButtonLayoutLibrary::saveFailureTitle =
    QStringLiteral("marking.no.se.pudo.guardar.la.botonera");
const QString ButtonLayoutLibrary::openFailureTitle =
    QStringLiteral("marking.no.se.pudo.abrir.la.botonera");
const QString ButtonLayoutLibrary::takenNameKey =
    QStringLiteral("app.ya.existe.un.elemento.con.ese.nombre");
const QString ButtonLayoutLibrary::reservedNameKey = QStringLiteral("marking.nombre.reservado");
const QString ButtonLayoutLibrary::longNameKey = QStringLiteral("marking.nombre.demasiado.largo");

namespace {

const QString kReservedFileName = QStringLiteral("layout.bt");

Date now()
{
    return Date::fromDateTime(QDateTime::currentDateTimeUtc());
}

QString canonicalOrClean(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

} // namespace

ButtonLayoutLibrary::ButtonLayoutLibrary(PersistenceManager& store, AppState* appState,
                                         QObject* parent)
    : QObject(parent), m_store(store), m_appState(appState)
{
}

QString ButtonLayoutLibrary::sanitizedLayoutFileName(const QString& name)
{
    return PersistenceManager::sanitizedFileName(deletingPathExtension(name));
}

QString ButtonLayoutLibrary::layoutFileURL(const QString& name) const
{
    return m_store.buttonLayoutFileURL(name);
}

QString ButtonLayoutLibrary::layoutNameForTypedName(const QString& typedName)
{
    // The name the panel's file lists under ("a.b.c" is written to "a.bt" and listed as "a").
    return stemOfPath(PersistenceManager::buttonLayoutFileName(typedName));
}

QString ButtonLayoutLibrary::listedLayoutFilePath(const QString& listedName) const
{
    return QDir(m_store.buttonLayoutFolder()).filePath(listedName + QStringLiteral(".bt"));
}

std::optional<QString>
ButtonLayoutLibrary::refusalForName(const QString& typedName,
                                    const std::optional<QString>& source) const
{
    if (typedName.trimmed().isEmpty())
        return QStringLiteral("app.el.nombre.no.puede.estar.vacio");
    const QString fileName =
        PersistenceManager::buttonLayoutFileName(sanitizedLayoutFileName(typedName));
    // The listing deletes this file every time it runs.
    if (fileName.toLower() == kReservedFileName)
        return reservedNameKey;
    if (fileName.toUtf8().size() > kMaximumFileNameBytes)
        return longNameKey;
    const QString target = QDir(m_store.buttonLayoutFolder()).filePath(fileName);
    if (!entryExists(target))
        return std::nullopt;
    if (source && isSameFile(target, listedLayoutFilePath(*source)))
        return std::nullopt;
    return takenNameKey;
}

void ButtonLayoutLibrary::setSelectedLayout(const std::optional<QString>& name)
{
    m_selectedLayout = name;
    emit changed();
}

void ButtonLayoutLibrary::clearPendingImport()
{
    m_pendingImport.reset();
    emit changed();
}

QString ButtonLayoutLibrary::buttonCountSubtitle(qsizetype count)
{
    if (count == 0)
        return localizedAppString(QStringLiteral("marking.buttons.none"));
    if (count == 1)
        return localizedAppString(QStringLiteral("marking.buttons.one"));
    return localizedAppFormat(QStringLiteral("marking.buttons.many"), {qint64(count)});
}

QList<ButtonDefinition> ButtonLayoutLibrary::starterButtons()
{
    return {ButtonPanelLayoutModel::makeMasterButton({300, 52, 160, 50}, QStringLiteral("I")),
            ButtonPanelLayoutModel::makeSystemPickerButton({40, 52, 160, 50}),
            ButtonPanelLayoutModel::makePlayerPickerButton({210, 52, 160, 50})};
}

void ButtonLayoutLibrary::reportFailure(const QString& title, const QString& context,
                                        const QString& error) const
{
    m_store.reportFailure(title, context, error);
}

void ButtonLayoutLibrary::reloadLayouts()
{
    // A panel model may still be writing a file in the background.
    ButtonPanelFileWriter::shared().flush();
    ButtonLayoutFileSummaries& summaries = ButtonLayoutFileSummaries::shared();
    const QStringList names = m_store.listButtonLayouts();
    QHash<QString, QString> subtitles;
    for (const QString& name : names) {
        const QString path = listedLayoutFilePath(name);
        const ButtonLayoutFileSummaries::Summary summary = summaries.summary(path);
        if (summary.buttonCount)
            subtitles.insert(name, buttonCountSubtitle(*summary.buttonCount));
        else
            m_store.reportUnreadableOnce(loadFailureTitle, path, summary.error);
    }
    m_layouts = names;
    m_layoutSubtitles = subtitles;

    std::optional<QString> preferred;
    if (m_appState) {
        preferred = m_appState->preferredButtonLayoutName();
        if (!preferred)
            preferred = m_appState->activeButtonLayoutName();
    }
    if (preferred && m_layouts.contains(*preferred))
        m_selectedLayout = preferred;
    else if (!(m_selectedLayout && m_layouts.contains(*m_selectedLayout)))
        m_selectedLayout =
            m_layouts.isEmpty() ? std::nullopt : std::optional<QString>(m_layouts.first());
    emit changed();
}

bool ButtonLayoutLibrary::writeLayout(const QString& layoutName,
                                      const ButtonLayoutSnapshot& snapshot, bool mayReplace)
{
    QByteArray bytes;
    try {
        bytes = dumpJsonDocument(snapshot.toJson());
    } catch (const EncodingError& error) {
        reportFailure(saveFailureTitle, layoutName, localizedErrorDescription(error));
        return false;
    }
    m_store.ensureDirectoryExists(m_store.buttonLayoutFolder());
    StorageError error;
    // A new panel only ever goes where nothing lies yet, so no other panel can be replaced.
    const WriteMode mode = mayReplace ? WriteMode::replace : WriteMode::createNew;
    if (!writeFileAtomically(layoutFileURL(layoutName), bytes, &error, mode)) {
        reportFailure(saveFailureTitle, layoutName, error.description);
        return false;
    }
    return true;
}

std::optional<ButtonLayoutSnapshot> ButtonLayoutLibrary::readListedLayout(const QString& name)
{
    StorageError error;
    const auto bytes = readWholeFile(listedLayoutFilePath(name), &error);
    if (!bytes) {
        reportFailure(loadFailureTitle, name, error.description);
        return std::nullopt;
    }
    try {
        return ButtonLayoutSnapshot::fromJson(parseJsonDocument(*bytes));
    } catch (const DecodingError& decodingError) {
        reportFailure(loadFailureTitle, name, localizedErrorDescription(decodingError));
        return std::nullopt;
    }
}

std::optional<QString> ButtonLayoutLibrary::createLayoutFile(const QString& typedName)
{
    if (refusalForName(typedName))
        return std::nullopt;
    const QString layoutName = layoutNameForTypedName(typedName);
    ButtonLayoutSnapshot snapshot;
    snapshot.buttons = starterButtons();
    snapshot.createdAt = now();
    const bool written = writeLayout(layoutName, snapshot, false);
    reloadLayouts();
    // Something that appeared at the name meanwhile is not this panel: it is not opened.
    if (!written && entryExists(layoutFileURL(layoutName)))
        return std::nullopt;
    return layoutName;
}

std::optional<QString> ButtonLayoutLibrary::duplicateLayout(const QString& source,
                                                            const QString& typedName)
{
    if (refusalForName(typedName))
        return std::nullopt;
    const auto original = readListedLayout(source);
    if (!original) {
        diagnosticLog(QStringLiteral("⚠️ No se pudo cargar la botonera '") + source +
                      QStringLiteral("' para duplicar"));
        return std::nullopt;
    }
    ButtonLayoutSnapshot copy;
    copy.buttons = original->buttons;
    copy.masterButtonFrame = original->masterButtonFrame;
    copy.createdAt = now();
    const QString layoutName = layoutNameForTypedName(typedName);
    writeLayout(layoutName, copy, false);
    reloadLayouts();
    setSelectedLayout(layoutName);
    return layoutName;
}

std::optional<QString> ButtonLayoutLibrary::renameLayout(const QString& source,
                                                         const QString& typedName)
{
    const QString layoutName = layoutNameForTypedName(typedName);
    if (layoutName == source)
        return source;
    if (refusalForName(typedName, source))
        return std::nullopt;
    const auto snapshot = readListedLayout(source);
    if (!snapshot)
        return std::nullopt;
    const bool wasSelected = m_selectedLayout == source;
    const QString sourcePath = listedLayoutFilePath(source);
    const QString targetPath = layoutFileURL(layoutName);
    // Only a new spelling of the panel's own file (letter case on a volume that ignores it) may
    // be written over; that file is then never removed.
    const bool ownFile = isSameFile(targetPath, sourcePath);
    const bool written = writeLayout(layoutName, *snapshot, ownFile);
    if (written && !isSameFile(targetPath, sourcePath))
        removeFile(sourcePath);
    // The store and the settings follow the panel to its new name.
    if (written && m_appState)
        m_appState->buttonLayoutRenamed(source, layoutName);
    reloadLayouts();
    if (wasSelected && written)
        setSelectedLayout(layoutName);
    return written ? std::optional<QString>(layoutName) : std::nullopt;
}

void ButtonLayoutLibrary::deleteLayout(const QString& name)
{
    removeFile(listedLayoutFilePath(name));
    if (m_selectedLayout == name)
        m_selectedLayout.reset();
    reloadLayouts();
}

std::optional<QString> ButtonLayoutLibrary::libraryLayoutName(const QString& path) const
{
    if (pathExtension(path).toLower() != QStringLiteral("bt"))
        return std::nullopt;
    const QString folder = canonicalOrClean(m_store.buttonLayoutFolder()) + u'/';
    if (!canonicalOrClean(path).startsWith(folder))
        return std::nullopt;
    return stemOfPath(path);
}

void ButtonLayoutLibrary::importLayoutFile(const QString& path)
{
    if (const auto listed = libraryLayoutName(path)) {
        setSelectedLayout(*listed);
        return;
    }
    const QString fileName = lastPathComponent(path);
    // Anything this large is no panel: it is not read at all. The size is that of the file
    // opened, and only a regular file is: a pipe chosen here would never end.
    StorageError error;
    const auto bytes = readWholeFile(path, &error, maximumImportBytes);
    if (!bytes) {
        reportFailure(openFailureTitle, fileName,
                      error.tooLarge
                          ? localizedAppString(QStringLiteral("app.archivo.demasiado.grande"))
                          : error.description);
        return;
    }
    ButtonLayoutSnapshot snapshot;
    try {
        snapshot = ButtonLayoutSnapshot::fromJson(parseJsonDocument(*bytes));
    } catch (const DecodingError& decodingError) {
        reportFailure(openFailureTitle, fileName, localizedErrorDescription(decodingError));
        return;
    }
    const QString suggested = layoutNameForTypedName(stemOfPath(path));
    if (m_layouts.contains(suggested) || refusalForName(suggested)) {
        m_pendingImport = PendingButtonLayoutImport{QUuid::createUuid(), snapshot, suggested};
        emit changed();
        return;
    }
    saveImportedLayout(snapshot, suggested);
}

std::optional<QString> ButtonLayoutLibrary::saveImportedLayout(const ButtonLayoutSnapshot& snapshot,
                                                               const QString& name)
{
    if (refusalForName(name))
        return std::nullopt;
    const QString layoutName = layoutNameForTypedName(name);
    ButtonLayoutSnapshot copy = snapshot;
    copy.createdAt = now();
    writeLayout(layoutName, copy, false);
    m_pendingImport.reset();
    reloadLayouts();
    setSelectedLayout(layoutName);
    return layoutName;
}
