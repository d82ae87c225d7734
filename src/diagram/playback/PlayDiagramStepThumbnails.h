#pragma once

#include "model/PlayDiagramTypography.h"
#include "model/PlayStep.h"
#include "model/PlaybookDocument.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

// How the step views draw their thumbnails: the playbook's display settings.
struct PlayDiagramThumbnailStyle {
    PlayDiagramCourtStyle courtStyle = PlayDiagramCourtStyle::classic;
    bool showAllPlayerCircles = false;
    QString defaultPlayerColorHex = QStringLiteral("#000000");
    QString defaultLineColorHex = QStringLiteral("#000000");
    PlayDiagramTypographySettings typography{15.0, PlayDiagramFontWeight::bold,
                                             PlayDiagramFontDesign::rounded};

    bool operator==(const PlayDiagramThumbnailStyle&) const = default;
};

// Step thumbnails drawn once per step value, size, scale and style, then reused: the step views
// redraw on every tick of a playback and must not draw courts then.
class PlayDiagramStepThumbnailCache {
public:
    // The step at rest on its court, `side` device-independent pixels square.
    QImage thumbnail(const PlayStep& step, int side, double compactScale,
                     const PlayDiagramThumbnailStyle& style, double devicePixelRatio = 1.0);
    // Forgets the steps that are no longer shown.
    void keepOnly(const QList<PlayStep>& steps);
    int renderCount() const { return m_renderCount; }

private:
    struct Entry {
        PlayStep step;
        int side = 0;
        double compactScale = 0.0;
        double devicePixelRatio = 1.0;
        PlayDiagramThumbnailStyle style;
        QImage image;
    };
    QHash<QUuid, Entry> m_entries;
    int m_renderCount = 0;
};
