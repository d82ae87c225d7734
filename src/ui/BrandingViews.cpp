#include "ui/BrandingViews.h"

#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <mutex>

namespace {
const QString kProductName = QStringLiteral("Quillmere");

std::optional<QImage> drawnLogoCrest()
{
    return quillmereDrawnLogo();
}

// Whether the source is still the application's own drawn logo (tests put others in).
bool isDrawnLogoSource(const std::function<std::optional<QImage>()>& source)
{
    auto* const function = source.target<std::optional<QImage> (*)()>();
    return function && *function == &drawnLogoCrest;
}
} // namespace

QuillmereCrestImages& quillmereCrestImages()
{
    static QuillmereCrestImages images{
        &drawnLogoCrest,
        [] { return std::optional<QImage>(); },
        [] { return false; },
    };
    return images;
}

void paintQuillmereLogo(QPainter& p, double s)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A night-blue tile, an orange ball with its seams, and a quill across it.
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, s, s), s * 0.22, s * 0.22);
    QLinearGradient night(0, 0, 0, s);
    night.setColorAt(0, QColor(0x24, 0x32, 0x5a));
    night.setColorAt(1, QColor(0x12, 0x1a, 0x33));
    p.fillPath(tile, night);
    const QPointF centre(s * 0.5, s * 0.53);
    const double radius = s * 0.3;
    QRadialGradient ball(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.4);
    ball.setColorAt(0, QColor(0xff, 0xa0, 0x45));
    ball.setColorAt(1, QColor(0xe8, 0x5d, 0x0c));
    p.setPen(Qt::NoPen);
    p.setBrush(ball);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(0x3a, 0x1a, 0x05), s * 0.018));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(centre.x() - radius, centre.y()), QPointF(centre.x() + radius, centre.y()));
    p.drawLine(QPointF(centre.x(), centre.y() - radius), QPointF(centre.x(), centre.y() + radius));
    p.drawArc(QRectF(centre.x() - radius * 1.55, centre.y() - radius, radius * 1.1, radius * 2),
              -70 * 16, 140 * 16);
    p.drawArc(QRectF(centre.x() + radius * 0.45, centre.y() - radius, radius * 1.1, radius * 2),
              110 * 16, 140 * 16);
    QPainterPath quill;
    quill.moveTo(s * 0.78, s * 0.14);
    quill.cubicTo(s * 0.62, s * 0.2, s * 0.46, s * 0.42, s * 0.36, s * 0.74);
    quill.cubicTo(s * 0.5, s * 0.5, s * 0.66, s * 0.34, s * 0.78, s * 0.14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf6, 0xf4, 0xee));
    p.drawPath(quill);
    p.setPen(QPen(QColor(0xf6, 0xf4, 0xee), s * 0.014, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.36, s * 0.74), QPointF(s * 0.3, s * 0.86));
    p.restore();
}

namespace {

QImage drawLogo(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintQuillmereLogo(p, side);
    p.end();
    return image;
}

} // namespace

QImage quillmereDrawnLogo(int side)
{
    // The full size is drawn once and kept, by whichever thread asks first (a start-up worker
    // draws it for the home's first frame); the others wait for that drawing.
    if (side != kQuillmereLogoSide)
        return drawLogo(side);
    static std::mutex mutex;
    static QImage full;
    const std::lock_guard lock(mutex);
    if (full.isNull())
        full = drawLogo(side);
    return full;
}

void paintQuillmereLogoImageFrame(QPainter& painter, const QRectF& square,
                                  const std::optional<QImage>& image)
{
    const double side = std::min(square.width(), square.height());
    if (side <= 0)
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int pixels = std::max(1, int(std::ceil(side * ratio)));
    QImage content(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    content.fill(Qt::transparent);
    {
        QPainter p(&content);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (image && !image->isNull()) {
            const QSize fitted = image->size().scaled(pixels, pixels, Qt::KeepAspectRatio);
            const QRect target((pixels - fitted.width()) / 2, (pixels - fitted.height()) / 2,
                               fitted.width(), fitted.height());
            p.drawImage(target,
                        image->scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        } else {
            const double symbol = pixels * 0.48;
            const QRectF box((pixels - symbol) / 2, (pixels - symbol) / 2, symbol, symbol);
            p.setPen(Qt::NoPen);
            p.setBrush(uiColorWithOpacity(QColor(Qt::gray), 0.32));
            p.drawRoundedRect(
                box.adjusted(-symbol * 0.08, -symbol * 0.08, symbol * 0.08, symbol * 0.08),
                symbol * 0.12, symbol * 0.12);
            uiPaintSymbol(p, box, QStringLiteral("sportscourt.fill"), uiSystemOrange());
        }
    }
    content.setDevicePixelRatio(ratio);
    // A soft shadow: black at 12 %, about 3 points wide, 1 point down.
    QImage shadow = content;
    {
        QPainter p(&shadow);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shadow.rect(), QColor(0, 0, 0, 255));
    }
    const QPointF origin(square.center().x() - side / 2, square.center().y() - side / 2);
    painter.save();
    painter.setClipRect(QRectF(origin, QSizeF(side, side)));
    painter.setOpacity(0.12 / 3);
    for (const QPointF offset : {QPointF(0, 1), QPointF(-1, 2), QPointF(1, 2)})
        painter.drawImage(origin + offset, shadow);
    painter.setOpacity(1);
    painter.drawImage(origin, content);
    painter.restore();
}

QuillmereLogoView::QuillmereLogoView(double side, QWidget* parent) : QWidget(parent), m_side(side)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
    // Decoration only: the mark around it carries the name.
    setAccessibleName(QString());
}

QSize QuillmereLogoView::sizeHint() const
{
    const int side = int(std::ceil(m_side));
    return QSize(side, side);
}

std::optional<QImage> QuillmereLogoView::image() const
{
    const auto& source = quillmereCrestImages().defaultCrest;
    return source ? source() : std::nullopt;
}

std::optional<QImage> QuillmereLogoView::imageForPixels(int pixels) const
{
    if (isDrawnLogoSource(quillmereCrestImages().defaultCrest))
        return quillmereDrawnLogo(pixels);
    return QuillmereLogoView::image();
}

namespace {
// The crest in the user's profile when one is stored and readable.
std::optional<QImage> readableStoredCrest()
{
    const auto& stored = quillmereCrestImages().storedCrest;
    if (!stored)
        return std::nullopt;
    std::optional<QImage> crest = stored();
    if (!crest || crest->isNull())
        return std::nullopt;
    return crest;
}
} // namespace

std::optional<QImage> QuillmereTeamLogoView::image() const
{
    if (std::optional<QImage> crest = readableStoredCrest())
        return crest;
    return QuillmereLogoView::image();
}

std::optional<QImage> QuillmereTeamLogoView::imageForPixels(int pixels) const
{
    if (std::optional<QImage> crest = readableStoredCrest())
        return crest;
    return QuillmereLogoView::imageForPixels(pixels);
}

void QuillmereLogoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF square(rect());
    const double ratio = devicePixelRatioF();
    const int pixels =
        std::max(1, int(std::ceil(std::min(square.width(), square.height()) * ratio)));
    paintQuillmereLogoImageFrame(painter, square, imageForPixels(pixels));
}

QuillmereBrandMark::QuillmereBrandMark(double logoSide, double titleSize, double spacing,
                                       const QColor& titleColor, QWidget* parent)
    : QWidget(parent), m_logoSide(logoSide), m_titleSize(titleSize), m_spacing(spacing),
      m_titleColor(titleColor)
{
    setObjectName(QStringLiteral("quillmereBrandMark"));
    setAccessibleName(kProductName);
    m_logo = new QuillmereLogoView(logoSide, this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QFont QuillmereBrandMark::titleFont(double size) const
{
    return uiSystemFont(size, UiFontWeight::bold);
}

double QuillmereBrandMark::titleWidth(double size) const
{
    return QFontMetricsF(titleFont(size)).horizontalAdvance(kProductName);
}

QSize QuillmereBrandMark::sizeHint() const
{
    const double height = std::max(m_logoSide, QFontMetricsF(titleFont(m_titleSize)).height());
    return QSize(int(std::ceil(m_logoSide + m_spacing + titleWidth(m_titleSize))),
                 int(std::ceil(height)));
}

QSizeF QuillmereBrandMark::scaledTitleSize(double size) const
{
    if (m_titleSize <= 0)
        return {};
    const double scale = size / m_titleSize;
    return {titleWidth(m_titleSize) * scale,
            QFontMetricsF(titleFont(m_titleSize)).height() * scale};
}

QSize QuillmereBrandMark::minimumSizeHint() const
{
    // Two pixels for the hinting of the shrunk name.
    return QSize(int(std::ceil(m_logoSide + m_spacing + scaledTitleSize(m_titleSize * 0.55).width() +
                               2)),
                 sizeHint().height());
}

double QuillmereBrandMark::shownTitleSize() const
{
    const double room = width() - m_logoSide - m_spacing;
    const double full = titleWidth(m_titleSize);
    if (room >= full || full <= 0)
        return m_titleSize;
    return std::max(m_titleSize * 0.55, m_titleSize * room / full);
}

void QuillmereBrandMark::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_logo->move(0, int((height() - m_logoSide) / 2));
}

void QuillmereBrandMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double size = shownTitleSize();
    painter.setFont(titleFont(size));
    painter.setPen(m_titleColor);
    const QRectF room(m_logoSide + m_spacing, 0, std::max(0.0, width() - m_logoSide - m_spacing),
                      height());
    painter.drawText(
        room, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(painter.font()).elidedText(kProductName, Qt::ElideRight, int(room.width())));
}
