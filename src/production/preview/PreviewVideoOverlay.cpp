#include "production/preview/PreviewVideoOverlay.h"

#include "export/DetailedEditReplayBadge.h"
#include "export/FreezeFrameCompositeRender.h"
#include "export/OverlayFade.h"
#include "export/OverlayMetadataRenderer.h"
#include "marking/MarkingOverlayTextPainter.h"

#include <QPainter>

#include <algorithm>

QRectF previewVideoRect(const QSizeF& area)
{
    const double w = area.width();
    const double h = area.height();
    if (!(w > 0) || !(h > 0))
        return QRectF(0, 0, 1, 1);
    constexpr double ratio = 16.0 / 9.0;
    if (w / h <= ratio)
        return QRectF(0, (h - w / ratio) / 2, w, w / ratio);
    return QRectF((w - h * ratio) / 2, 0, h * ratio, h);
}

double previewOverlayScale(const QRectF& videoRect)
{
    if (!(videoRect.width() > 1))
        return 0.25;
    return std::clamp(videoRect.width() / 1920.0, 0.25, 6.0);
}

PreviewVideoOverlay::PreviewVideoOverlay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("previewVideoOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&m_freezeFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_freezeOpacity = value.toDouble();
        update();
    });
    connect(&m_freezeFade, &QVariantAnimation::finished, this, [this] {
        if (!m_freezeShown) {
            m_freeze.reset();
            m_freezePicture = QImage();
            update();
        }
    });
    connect(&m_badgeFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_badgeOpacity = value.toDouble();
        update();
    });
}

void PreviewVideoOverlay::setTexts(const Texts& texts)
{
    m_texts = texts;
    update();
}

void PreviewVideoOverlay::setReplayBadgeVisible(bool visible)
{
    if (visible == m_badge)
        return;
    m_badge = visible;
    startOverlayFade(m_badgeFade, m_badgeOpacity, visible);
}

void PreviewVideoOverlay::setFreeze(const std::optional<FreezeFrameEvent>& freeze)
{
    if (!freeze) {
        if (m_freezeShown) {
            m_freezeShown = false;
            startOverlayFade(m_freezeFade, m_freezeOpacity, false); // drawn until it has faded
        }
        return;
    }
    if (m_freezeShown && m_freeze && m_freeze->id == freeze->id)
        return;
    const bool wasShown = m_freezeShown;
    m_freezeShown = true;
    if (!m_freeze || m_freeze->id != freeze->id)
        // Decoded once per hold, never per frame; a freeze without picture shows its drawing
        // over the held video frame.
        m_freezePicture = decodeFreezeFramePicture(freeze->capturedImageData);
    m_freeze = freeze;
    if (!wasShown)
        startOverlayFade(m_freezeFade, m_freezeOpacity, true);
    update();
}

void PreviewVideoOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect = previewVideoRect(size());
    const double scale = previewOverlayScale(rect);

    if (m_freeze && m_freezeOpacity > 0) {
        painter.save();
        painter.setOpacity(m_freezeOpacity);
        if (!m_freezePicture.isNull())
            painter.drawImage(freezeFrameFittedDrawRect(rect, m_freezePicture.size()),
                              m_freezePicture);
        paintFreezeFrameCanvasOverlay(painter, rect, m_freeze->objects,
                                      QSizeF(m_freeze->canvasSize.width,
                                             m_freeze->canvasSize.height));
        painter.restore();
    }

    const double anchorX = std::clamp(rect.x() + rect.width() * m_texts.settings.horizontalPosition / 100.0,
                                      rect.x(), rect.x() + rect.width() - 1);
    const double anchorY = std::clamp(rect.y() + rect.height() * m_texts.settings.verticalPosition / 100.0,
                                      rect.y(), rect.y() + rect.height() - 1);
    MarkingOverlayTextBlock block;
    block.settings = m_texts.settings;
    block.categoryName = m_texts.categoryLine;
    block.descriptorNames = m_texts.descriptorNames;
    block.note = m_texts.note;
    block.availableWidth = std::max(rect.right() - anchorX, 0.0);
    block.availableHeight = std::max(rect.bottom() - anchorY, 0.0);
    block.layoutScale = scale;
    double badgeY = anchorY;
    if (m_textPainter) {
        m_textPainter->paint(painter, QPointF(anchorX, anchorY), block);
        // The badge sits under the text block, as the export lays them.
        const QSizeF stack = overlayMetadataStackSize(block);
        if (stack.height() > 0)
            badgeY += stack.height() + 4 * scale;
    }
    if (m_badgeOpacity > 0) {
        painter.save();
        painter.setOpacity(m_badgeOpacity);
        paintReplayBadgeView(painter, QPointF(anchorX, badgeY), m_texts.settings, scale);
        painter.restore();
    }
}
