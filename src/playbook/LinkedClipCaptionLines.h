#pragma once

#include "diagram/linked/PlayLinkedClip.h"
#include "export/LinkedClipCaptionExport.h"
#include "storage/StoreSettingsRecords.h"

#include <QString>

#include <optional>

// The caption of one linked clip from what its link found: the title or category, the mark's
// descriptors and the note, each only when the style includes it and it is not empty; none when
// no text is left. Pure.
std::optional<LinkedClipCaption> linkedClipCaptionLines(const PlayLinkedClipExportContext& context,
                                                        const std::optional<QString>& notes,
                                                        const OverlayStyleSettings& settings);
