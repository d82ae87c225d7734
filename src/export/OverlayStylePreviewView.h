#pragma once

#include "export/OverlayMetadataRenderer.h"
#include "storage/StoreSettingsRecords.h"

#include <QStringList>
#include <QWidget>

class QLabel;

// The live sample of the overlay section of the preferences: a 16:9 sample picture with the
// overlay box placed and sized by the export's rules, and a caption about the 1920-pixel
// reference under it. With `fillsAvailableSpace` the card is the largest 16:9 size in the space
// offered, centred; otherwise it is as wide as the view. No callbacks, no state of its own.
class OverlayStylePreviewView : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        OverlayStyleSettings settings;
        QString categoryName;
        QStringList descriptorNames;
        QString note;
        bool fillsAvailableSpace = false;
    };

    explicit OverlayStylePreviewView(Inputs inputs, QWidget* parent = nullptr);

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }

    // The card in the card area's coordinates, the box's placement in the card's, and whether
    // the hint shows instead of a box (nothing to show).
    QRectF cardRect() const;
    OverlayMetadataPlacement placement() const;
    bool showsHint() const;
    QWidget* cardArea() const { return m_cardArea; }
    QLabel* caption() const { return m_caption; }

private:
    Inputs m_inputs;
    QWidget* m_cardArea = nullptr;
    QLabel* m_caption = nullptr;
};

// The card of a space offered: the largest 16:9 size inside it, centred; 16 x 9 at the origin
// when the space is not more than a point either way.
QRectF overlayStylePreviewCardRect(const QSizeF& space);
