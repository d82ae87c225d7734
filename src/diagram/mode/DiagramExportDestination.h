#pragma once

#include "diagram/mode/DiagramPackagePanels.h"
#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "diagram/playback/PlayDiagramExportError.h"
#include "model/PlaybookDocument.h"

#include <QString>

#include <variant>

// The save panel of an export: Downloads first (the panels' start folder), the name proposed for
// the document, scope and format, PDF or MPEG-4 files, the format's title and message and
// "app.guardar". The chosen path, else exportCancelled. Main thread, modal.
DiagramPackagePanels::Request exportDestinationRequest(
    const PlayDiagramExportConfiguration& configuration, const PlaybookDocument& document);
std::variant<QString, PlayDiagramExportError>
promptExportDestinationWith(DiagramPackagePanels& panels,
                            const PlayDiagramExportConfiguration& configuration,
                            const PlaybookDocument& document);
