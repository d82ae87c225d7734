#include "buttonpanel/HomeLayoutEditorFrames.h"

#include "buttonpanel/ButtonPanelEditFrame.h"
#include "platform/UserDefaults.h"
#include "ui/StoredWindowFrame.h"

#include <QWidget>

const QString homeButtonPanelCanvasFrameKey =
    QStringLiteral("quillmere.home.buttonPanelCanvasFrame");

void saveHomeButtonPanelCanvasFrame(UserDefaults& defaults, const QRectF& frame)
{
    const QByteArray data = StoredWindowFrame::encode(frame);
    if (!data.isEmpty())
        defaults.setData(homeButtonPanelCanvasFrameKey, data);
}

QRectF loadHomeButtonPanelCanvasFrame(const UserDefaults& defaults, const QRectF& visible)
{
    if (const auto data = defaults.data(homeButtonPanelCanvasFrameKey)) {
        if (const auto stored = StoredWindowFrame::decode(*data))
            return clampWindowFrame(*stored, homeCanvasWindowMinimumSize, visible);
    }
    const QPointF middle = visible.center();
    const QRectF centred(middle.x() - homeCanvasWindowDefaultSize.width() / 2,
                         middle.y() - homeCanvasWindowDefaultSize.height() / 2,
                         homeCanvasWindowDefaultSize.width(), homeCanvasWindowDefaultSize.height());
    return clampWindowFrame(centred, homeCanvasWindowMinimumSize, visible);
}

std::optional<QRectF> enlargedButtonPanelEditFrame(const QRectF& frame,
                                                   const std::optional<QRectF>& visible)
{
    const QSizeF minimum = buttonPanelEditWindowMinimumSize;
    if (frame.width() >= minimum.width() && frame.height() >= minimum.height())
        return std::nullopt;
    QRectF enlarged = frame;
    if (frame.width() < minimum.width())
        enlarged.setWidth(buttonPanelEditWindowDefaultSize.width());
    if (frame.height() < minimum.height())
        enlarged.setHeight(buttonPanelEditWindowDefaultSize.height());
    if (visible)
        enlarged = clampWindowFrame(enlarged, minimum, *visible);
    return enlarged;
}

void ensureButtonPanelEditWindowMinimumSize(QWidget* window)
{
    if (!window)
        return;
    const QScreen* screen = StoredWindowFrame::screenOf(window);
    const std::optional<QRectF> visible =
        screen ? std::optional<QRectF>(StoredWindowFrame::visibleFrame(screen)) : std::nullopt;
    if (const auto enlarged =
            enlargedButtonPanelEditFrame(StoredWindowFrame::frameOf(window), visible))
        StoredWindowFrame::setFrame(window, *enlarged);
}
