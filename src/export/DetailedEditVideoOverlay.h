#pragma once

#include "model/DetailedEditConfig.h"

#include <QVariantAnimation>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class DetailedEditModalModel;
class FreezeFrameCompositeRender;

// Over the detailed-edit modal's video: the freeze frame its preview shows (while no effect is
// selected) and the REPLAY badge. The freeze fades in and out as the preview's does, and a
// freeze that goes stays drawn until it has faded. A freeze whose picture is missing or does not
// decode shows nothing, drawings included. Takes no clicks.
class DetailedEditVideoOverlay : public QWidget {
    Q_OBJECT
public:
    DetailedEditVideoOverlay(DetailedEditModalModel& model, QWidget* parent);
    ~DetailedEditVideoOverlay() override;

    // Follows the model: starts a fade when the shown freeze comes or goes, repaints.
    void sync();

    // The freeze drawn now (also while it fades out) and its opacity.
    const std::optional<DetailedFreezeFrame>& drawnFreeze() const { return m_drawn; }
    double freezeOpacity() const { return m_opacity; }
    QVariantAnimation& freezeFade() { return m_fade; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(const DetailedFreezeFrame& freeze);
    void paintBadge(QPainter& painter);

    DetailedEditModalModel& m_model;
    bool m_shown = false;
    std::optional<DetailedFreezeFrame> m_drawn;
    std::string m_drawnObjects; // the drawn objects as stored, to notice an edit
    std::unique_ptr<FreezeFrameCompositeRender> m_render; // null without a picture
    double m_opacity = 0;
    QVariantAnimation m_fade;
};
