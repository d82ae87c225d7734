#include "state/AppState.h"

#include "platform/Localization.h"
#include "state/AppStateStorage.h"

#include <QFileInfo>

#include <algorithm>

bool AppState::buttonLayoutRequestsCourtCoordinates(const QString& layoutName)
{
    // Unreadable panels are reported once per file and run by the reader.
    const std::optional<ButtonLayoutSnapshot> layout = readButtonLayout(layoutName, true);
    if (!layout) {
        const QString path = buttonLayoutFileUrl(layoutName).toLocalFile();
        // The "default" panel that was never saved is expected to be missing; another panel
        // that went away is reported once, like an unreadable one.
        const bool expected = layoutName.trimmed() == QStringLiteral("default");
        if (!expected && !QFileInfo::exists(path) && !m_reportedUnreadableFiles.contains(path)) {
            m_reportedUnreadableFiles.insert(path);
            m_storage->reportFailure(
                QStringLiteral("marking.no.se.pudo.cargar.la.botonera"), layoutName,
                localizedAppString("marking.el.archivo.de.la.botonera.no.existe"));
        }
        return false;
    }
    return std::any_of(
        layout->buttons.cbegin(), layout->buttons.cend(), [](const ButtonDefinition& button) {
            return button.type == ButtonType::descriptor && button.requestsCourtCoordinates;
        });
}
