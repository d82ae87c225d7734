#pragma once

#include "export/OverlayMetadataRenderer.h"
#include "marking/MarkingWindowContentFactory.h"

// What the video export feature gives the marking workspace: the painter of the burnt-in text
// box that the main viewer previews. It makes no window content.
class ExportMarkingContentFactory final : public MarkingWindowContentFactory {
public:
    QWidget* makeContent(MarkingWindowContentKind, const MarkingWindowContentContext&,
                         QWidget*) override
    {
        return nullptr;
    }
    bool makesContent(MarkingWindowContentKind) const override { return false; }
    MarkingOverlayTextPainter* overlayTextPainter() override { return &m_painter; }

private:
    OverlayMetadataTextPainter m_painter;
};
