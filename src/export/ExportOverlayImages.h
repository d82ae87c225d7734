#pragma once

#include "export/ExportTimeline.h"
#include "model/DetailedEditConfig.h"
#include "storage/StoreSettingsRecords.h"

#include <QImage>
#include <QString>

#include <optional>

// The burnt-in texts of one clip: category (or title), descriptors, note.
struct OverlayTexts {
    std::optional<QString> category;
    std::optional<QString> descriptors;
    std::optional<QString> note;

    bool isEmpty() const { return !category && !descriptors && !note; }
};

// The pictures an export draws over the video, each made once per export: the text box, the
// replay badge and the still of a freeze frame with its drawings. Their renderers belong to the
// overlay, badge and freeze-frame modules; the export only places and times them.
//
// Threading: called from the export's worker thread; implementations draw with QPainter into
// QImages only (no widgets).
class ExportOverlayImages {
public:
    virtual ~ExportOverlayImages() = default;

    // The text box at output pixels (premultiplied ARGB) and its top-left corner inside the
    // picture rectangle; none when nothing is drawn.
    virtual std::optional<ExportOverlay> textBox(const OverlayTexts& texts,
                                                 const OverlayStyleSettings& style,
                                                 QSize renderSize,
                                                 const PictureRect& picture) const = 0;
    // The "REPLAY" badge at output pixels; null when it cannot be made.
    virtual QImage replayBadge(const OverlayStyleSettings& style, QSize renderSize) const = 0;
    // The freeze frame's picture with its drawings; null when it has no usable picture.
    virtual QImage freezeComposite(const DetailedFreezeFrame& freeze) const = 0;
};

// The export's pictures as the overlay style draws them: the text box of the overlay metadata
// renderer, the replay badge of the detailed edit, the freeze frame's finished composite (its
// picture with the drawings), each brought to output pixels.
class StyledExportOverlayImages : public ExportOverlayImages {
public:
    std::optional<ExportOverlay> textBox(const OverlayTexts& texts,
                                         const OverlayStyleSettings& style, QSize renderSize,
                                         const PictureRect& picture) const override;
    QImage replayBadge(const OverlayStyleSettings& style, QSize renderSize) const override;
    QImage freezeComposite(const DetailedFreezeFrame& freeze) const override;
};
