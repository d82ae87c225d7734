#include "production/preview/PreviewVideoOverlay.h"

#include "export/FreezeFrameCompositeRender.h"
#include "marking/MarkingOverlayTextPainter.h"

#include <QPainter>
#include <QPainterPath>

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
    update();
}

void PreviewVideoOverlay::setFreeze(const std::optional<FreezeFrameEvent>& freeze)
{
    const bool same = freeze.has_value() == m_freeze.has_value() &&
                      (!freeze || freeze->id == m_freeze->id);
    if (same)
        return;
    m_freeze = freeze;
    // Decoded once per hold, never per frame; a freeze without picture shows its drawing over
    // the held video frame.
    m_freezePicture = freeze ? decodeFreezeFramePicture(freeze->capturedImageData) : QImage();
    update();
}

void PreviewVideoOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect = previewVideoRect(size());
    const double scale = previewOverlayScale(rect);

    if (m_freeze) {
        if (!m_freezePicture.isNull())
            painter.drawImage(freezeFrameFittedDrawRect(rect, m_freezePicture.size()),
                              m_freezePicture);
        paintFreezeFrameCanvasOverlay(painter, rect, m_freeze->objects,
                                      QSizeF(m_freeze->canvasSize.width,
                                             m_freeze->canvasSize.height));
    }

    const double anchorX = std::clamp(rect.x() + rect.width() * m_texts.settings.horizontalPosition / 100.0,
                                      rect.x(), rect.x() + rect.width() - 1);
    const double anchorY = std::clamp(rect.y() + rect.height() * m_texts.settings.verticalPosition / 100.0,
                                      rect.y(), rect.y() + rect.height() - 1);
    double badgeY = anchorY;
    if (m_textPainter) {
        MarkingOverlayTextBlock block;
        block.settings = m_texts.settings;
        block.categoryName = m_texts.categoryLine;
        block.descriptorNames = m_texts.descriptorNames;
        block.note = m_texts.note;
        block.availableWidth = std::max(rect.right() - anchorX, 0.0);
        block.availableHeight = std::max(rect.bottom() - anchorY, 0.0);
        block.layoutScale = scale;
        m_textPainter->paint(painter, QPointF(anchorX, anchorY), block);
        badgeY += 4 * scale; // the badge view of the export lands under the text block
    }
    if (m_badge) {
        // A plain replay mark until the export's badge view draws it here.
        const QRectF badge(anchorX, badgeY, 46 * scale * 2, 18 * scale * 2);
        QPainterPath path;
        path.addRoundedRect(badge, 4 * scale, 4 * scale);
        painter.fillPath(path, QColor(220, 30, 30, 230));
        painter.setPen(QPen(Qt::white, std::max(1.5, 2 * scale)));
        const QRectF circle = badge.adjusted(badge.width() / 2 - badge.height() / 3,
                                             badge.height() / 6,
                                             -(badge.width() / 2 - badge.height() / 3),
                                             -badge.height() / 6);
        painter.drawArc(circle, 30 * 16, 300 * 16);
    }
}
