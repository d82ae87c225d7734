#pragma once

#include "model/FreezeFrameEvent.h"
#include "storage/StoreSettingsRecords.h"

#include <QImage>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class MarkingOverlayTextPainter;

// The largest 16:9 rectangle centred in an area; 1 x 1 at the origin for an empty area.
QRectF previewVideoRect(const QSizeF& area);
// The overlay's scale: the rectangle's width over 1920, within 0.25 ... 6.
double previewOverlayScale(const QRectF& videoRect);

// Drawn over the preview's player: the clip's burnt-in texts and the replay badge where the
// export puts them, and the freeze frame being held. The freeze and the badge fade in (0.15 s,
// ease-in) and out (0.2 s, ease-out); a freeze that goes stays drawn until it has faded. Takes
// no clicks.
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
    bool holdsFreeze() const { return m_freezeShown; }
    // The freeze drawn now (also while it fades out) and the opacities of the fades.
    const std::optional<FreezeFrameEvent>& drawnFreeze() const { return m_freeze; }
    double freezeOpacity() const { return m_freezeOpacity; }
    double badgeOpacity() const { return m_badgeOpacity; }
    QVariantAnimation& freezeFade() { return m_freezeFade; }
    QVariantAnimation& badgeFade() { return m_badgeFade; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MarkingOverlayTextPainter* m_textPainter = nullptr;
    Texts m_texts;
    bool m_badge = false;
    bool m_freezeShown = false;
    std::optional<FreezeFrameEvent> m_freeze;
    QImage m_freezePicture;
    double m_freezeOpacity = 0;
    double m_badgeOpacity = 0;
    QVariantAnimation m_freezeFade;
    QVariantAnimation m_badgeFade;
};
