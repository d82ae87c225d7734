#pragma once

#include "model/FreezeFrameEvent.h"
#include "storage/StoreSettingsRecords.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <optional>

class MarkingOverlayTextPainter;

// The largest 16:9 rectangle centred in an area; 1 x 1 at the origin for an empty area.
QRectF previewVideoRect(const QSizeF& area);
// The overlay's scale: the rectangle's width over 1920, within 0.25 ... 6.
double previewOverlayScale(const QRectF& videoRect);

// Drawn over the preview's player: the clip's burnt-in texts and the replay badge where the
// export puts them, and the freeze frame being held. Takes no clicks.
class PreviewVideoOverlay : public QWidget {
    Q_OBJECT
public:
    explicit PreviewVideoOverlay(QWidget* parent = nullptr);

    struct Texts {
        OverlayStyleSettings settings;
        QString categoryLine;
        QStringList descriptorNames;
        QString note;
    };
    void setTextPainter(MarkingOverlayTextPainter* painter) { m_textPainter = painter; }
    void setTexts(const Texts& texts);
    void setReplayBadgeVisible(bool visible);
    void setFreeze(const std::optional<FreezeFrameEvent>& freeze);
    bool isReplayBadgeVisible() const { return m_badge; }
    bool holdsFreeze() const { return m_freeze.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MarkingOverlayTextPainter* m_textPainter = nullptr;
    Texts m_texts;
    bool m_badge = false;
    std::optional<FreezeFrameEvent> m_freeze;
    QImage m_freezePicture;
};
