#pragma once

#include "model/ButtonLayoutSnapshot.h"

#include <QList>
#include <QString>

#include <optional>

// Button-panel files as the marking keyboard reads them: decoded once per content (path,
// modification time and size), so a key press costs no file read while the panel is unchanged.
// Main thread only; the cache lives for the run.
namespace MarkingButtonPanelFiles {

struct Read {
    std::optional<QList<ButtonDefinition>> buttons; // none when missing or unreadable
    bool missing = false;
    QString error; // why an existing file could not be read
    // True only the first time in this run that this file was found unreadable.
    bool firstFailure = false;
};

Read readButtons(const QString& path);

} // namespace MarkingButtonPanelFiles
