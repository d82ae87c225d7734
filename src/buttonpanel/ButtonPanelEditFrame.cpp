#include "buttonpanel/ButtonPanelEditFrame.h"

#include "platform/UserDefaults.h"
#include "ui/StoredWindowFrame.h"

#include <algorithm>

const QString buttonPanelEditFrameKey = QStringLiteral("quillmere.marking.buttonPanelEditFrame");

void saveButtonPanelEditFrame(UserDefaults& defaults, const QRectF& frame)
{
    const QByteArray data = StoredWindowFrame::encode(frame);
    if (!data.isEmpty())
        defaults.setData(buttonPanelEditFrameKey, data);
}

std::optional<QRectF> storedButtonPanelEditFrame(const UserDefaults& defaults)
{
    const std::optional<QByteArray> data = defaults.data(buttonPanelEditFrameKey);
    if (!data)
        return std::nullopt;
    return StoredWindowFrame::decode(*data);
}

QRectF clampWindowFrame(const QRectF& frame, const QSizeF& minimumSize, const QRectF& visible)
{
    const double width = std::min(std::max(frame.width(), minimumSize.width()), visible.width());
    const double height =
        std::min(std::max(frame.height(), minimumSize.height()), visible.height());
    const double maxX = visible.x() + visible.width();
    const double maxY = visible.y() + visible.height();
    return QRectF(std::max(visible.x(), std::min(maxX - width, frame.x())),
                  std::max(visible.y(), std::min(maxY - height, frame.y())), width, height);
}

QRectF loadButtonPanelEditFrame(const UserDefaults& defaults,
                                const std::optional<QRectF>& canvasFrame, const QRectF& visible)
{
    const QSizeF minimum = buttonPanelEditWindowMinimumSize;
    const double width = buttonPanelEditWindowDefaultSize.width();
    const double height = buttonPanelEditWindowDefaultSize.height();
    if (const std::optional<QRectF> stored = storedButtonPanelEditFrame(defaults))
        return clampWindowFrame(*stored, minimum, visible);
    const double maxX = visible.x() + visible.width();
    const double maxY = visible.y() + visible.height();
    const double midY = visible.y() + visible.height() / 2;
    if (!canvasFrame)
        return clampWindowFrame(QRectF(maxX - 384, midY - 310, width, height), minimum, visible);
    const QRectF& canvas = *canvasFrame;
    double x = canvas.x() + canvas.width() + 12;
    if (maxX - 8 < x + width)
        x = canvas.x() - 372;
    // A canvas too wide for a palette on either side: the palette stays on the screen, over the
    // canvas's edge, rather than partly beyond it.
    x = std::max(visible.x() + 8, std::min(x, maxX - 8 - width));
    const double canvasMidY = canvas.y() + canvas.height() / 2;
    const double y = std::max(visible.y() + 8, std::min(maxY - 628, canvasMidY - 310));
    return QRectF(x, y, width, height);
}
