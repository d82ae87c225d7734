#include "state/AppState.h"

#include "model/JsonCoding.h"
#include "platform/ErrorDescriptions.h"
#include "platform/UserDefaults.h"
#include "state/AppStateStorage.h"
#include "storage/StorageFiles.h"

#include <QDir>

namespace {

const QString preferredLayoutKey = QStringLiteral("quillmere.marking.preferredButtonLayoutName");
const QString layoutFailureTitle = QStringLiteral("marking.no.se.pudo.cargar.la.botonera");

} // namespace

QString AppState::cleanedProductionName(const QString& name)
{
    QString text = name;
    const qsizetype lastSlash = text.lastIndexOf(QLatin1Char('/'));
    const qsizetype lastDot = text.lastIndexOf(QLatin1Char('.'));
    if (lastDot > lastSlash + 1)
        text.truncate(lastDot);
    for (const QChar c : QStringLiteral(":/\\?%*|\"<>"))
        text.replace(c, QLatin1Char('_'));
    text.replace(QChar(0x2013), QLatin1Char('_'));
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    text = text.trimmed();
    return text.isEmpty() ? QStringLiteral("untitled") : text;
}

QUrl AppState::buttonLayoutFileUrl(const QString& layoutName) const
{
    return m_storage->buttonLayoutFileUrl(layoutName);
}

std::optional<ButtonLayoutSnapshot> AppState::readButtonLayout(const QString& layoutName,
                                                               bool report)
{
    const QUrl url = buttonLayoutFileUrl(layoutName);
    const QString path = url.toLocalFile();
    // Asked on every tap: the decoded panel is kept while its file keeps its stamp, and only a
    // changed, replaced or new file is read again.
    const std::optional<FileStamp> stamp = fileStamp(path);
    // A layout that was never saved (the "default" panel at first start) is not an error.
    if (!stamp && !fileExists(path)) {
        m_layoutCache.remove(path);
        return std::nullopt;
    }
    auto cached = m_layoutCache.constFind(path);
    if (stamp && cached != m_layoutCache.constEnd() && cached->stamp == stamp)
        return cached->layout;

    CachedLayout entry{stamp, std::nullopt};
    QString error;
    if (const std::optional<QByteArray> bytes = m_storage->readButtonLayoutFile(url, &error)) {
        try {
            entry.layout = ButtonLayoutSnapshot::fromJson(parseJsonDocument(*bytes));
        } catch (const std::exception& exception) {
            error = localizedErrorDescription(exception);
        }
    }
    m_layoutCache.insert(path, entry);
    // An unreadable panel is reported once per file and run, not on every tap.
    if (!entry.layout && report && !m_reportedUnreadableFiles.contains(path)) {
        m_reportedUnreadableFiles.insert(path);
        m_storage->reportFailure(layoutFailureTitle, layoutName, error);
    }
    return entry.layout;
}

bool AppState::isValidButtonLayoutName(const QString& layoutName)
{
    return readButtonLayout(layoutName, false).has_value();
}

std::optional<QString> AppState::preferredButtonLayoutName()
{
    const std::optional<QString> stored = m_defaults->string(preferredLayoutKey);
    if (!stored)
        return std::nullopt;
    const QString trimmed = stored->trimmed();
    if (trimmed.isEmpty() || !isValidButtonLayoutName(trimmed))
        return std::nullopt;
    return trimmed;
}

void AppState::setPreferredButtonLayoutName(const QString& layoutName)
{
    const QString trimmed = layoutName.trimmed();
    if (trimmed.isEmpty() || !isValidButtonLayoutName(trimmed))
        return;
    m_defaults->setString(preferredLayoutKey, trimmed);
}

void AppState::buttonLayoutRenamed(const QString& oldName, const QString& newName)
{
    if (oldName == newName || newName.trimmed().isEmpty())
        return;
    const std::optional<QString> stored = m_defaults->string(preferredLayoutKey);
    if (stored && stored->trimmed() == oldName)
        m_defaults->setString(preferredLayoutKey, newName);
    if (m_selectedButtonLayoutName == oldName)
        setSelectedButtonLayoutName(newName);
    if (m_activeButtonLayoutName == oldName)
        setActiveButtonLayoutName(newName);
}

void AppState::selectButtonLayout(const QString& layoutName)
{
    const QString trimmed = layoutName.trimmed();
    if (trimmed.isEmpty() || !isValidButtonLayoutName(trimmed))
        return;
    setActiveButtonLayoutName(trimmed);
    setPreferredButtonLayoutName(trimmed);
}

QString AppState::loadActiveButtonLayout()
{
    if (m_selectedButtonLayoutName && !m_selectedButtonLayoutName->isEmpty() &&
        isValidButtonLayoutName(*m_selectedButtonLayoutName))
        return *m_selectedButtonLayoutName;
    if (!m_activeButtonLayoutName.isEmpty() && isValidButtonLayoutName(m_activeButtonLayoutName))
        return m_activeButtonLayoutName;
    if (const auto preferred = preferredButtonLayoutName())
        return *preferred;
    return QStringLiteral("default");
}

bool AppState::descriptorRequestsCourtCoords(const QString& descriptorName)
{
    const std::optional<ButtonLayoutSnapshot> layout =
        readButtonLayout(loadActiveButtonLayout(), true);
    if (!layout)
        return false;
    for (const ButtonDefinition& button : layout->buttons) {
        if (button.type == ButtonType::descriptor && button.title == descriptorName &&
            button.requestsCourtCoordinates)
            return true;
    }
    return false;
}
