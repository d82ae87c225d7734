#include "export/DetailedEditVideoOverlay.h"

#include "export/DetailedEditModalModel.h"
#include "export/DetailedEditReplayBadge.h"
#include "export/FreezeFrameCompositeRender.h"
#include "export/OverlayFade.h"
#include "model/JsonCoding.h"

#include <QPainter>

#include <algorithm>

namespace {

std::string objectsText(const DetailedFreezeFrame& freeze)
{
    Json objects = Json::array();
    for (const FreezeFrameObject& object : freeze.objects)
        objects.push_back(object.toJson());
    return objects.dump();
}

} // namespace

DetailedEditVideoOverlay::DetailedEditVideoOverlay(DetailedEditModalModel& model, QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("detailedEditVideoOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toDouble();
        update();
    });
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_shown) {
            m_drawn.reset();
            m_render.reset();
            m_drawnObjects.clear();
            update();
        }
    });
}

DetailedEditVideoOverlay::~DetailedEditVideoOverlay() = default;

void DetailedEditVideoOverlay::sync()
{
    const std::optional<DetailedFreezeFrame>& freeze = m_model.displayingFreeze();
    const bool show = freeze && !m_model.selectedEffect();
    if (show) {
        draw(*freeze);
        if (!m_shown) {
            m_shown = true;
            startOverlayFade(m_fade, m_opacity, true);
        }
    } else if (m_shown) {
        m_shown = false;
        startOverlayFade(m_fade, m_opacity, false); // drawn until it has faded
    }
    update();
}

void DetailedEditVideoOverlay::draw(const DetailedFreezeFrame& freeze)
{
    // The picture is decoded once per freeze and picture, never per tick or paint.
    const bool samePicture = m_drawn && m_drawn->id == freeze.id &&
                             m_drawn->capturedImageData == freeze.capturedImageData &&
                             m_drawn->canvasSize.width == freeze.canvasSize.width &&
                             m_drawn->canvasSize.height == freeze.canvasSize.height;
    std::string objects = objectsText(freeze);
    if (samePicture && objects == m_drawnObjects)
        return;
    m_drawn = freeze;
    m_drawnObjects = std::move(objects);
    auto render = std::make_unique<FreezeFrameCompositeRender>(freeze);
    // Nothing at all without a picture: drawings alone would float over the video.
    m_render = render->picture().isNull() ? nullptr : std::move(render);
}

void DetailedEditVideoOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_render && m_opacity > 0) {
        painter.save();
        painter.setOpacity(m_opacity);
        m_render->paint(painter, rect());
        painter.restore();
    }
    if (m_model.shouldShowReplayBadge())
        paintBadge(painter);
}

void DetailedEditVideoOverlay::paintBadge(QPainter& painter)
{
    const double W = width();
    const double H = height();
    double x0 = 0, y0 = 0, w = 1, h = 1;
    if (W > 0 && H > 0 && W / H > 16.0 / 9.0) {
        h = H;
        w = H * 16 / 9;
        x0 = (W - w) / 2;
    } else if (W > 0 && H > 0) {
        w = W;
        h = W / (16.0 / 9.0);
        y0 = (H - h) / 2;
    }
    const double scale = (w == 1 && h == 1) ? 0.25 : std::clamp(w / 1920, 0.25, 6.0);
    const OverlayStyleSettings& style = m_model.overlayStyleSettings();
    double x = x0 + w * style.horizontalPosition / 100;
    double y = y0 + h * style.verticalPosition / 100;
    x = std::min(std::max(x, x0), x0 + w - 1);
    y = std::min(std::max(y, y0), y0 + h - 1);
    paintReplayBadgeView(painter, QPointF(x, y), style, scale);
}
