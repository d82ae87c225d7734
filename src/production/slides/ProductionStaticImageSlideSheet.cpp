#include "production/slides/ProductionStaticImageSlideSheet.h"

#include "export/SlideImageLoading.h"
#include "platform/Localization.h"
#include "production/slides/SlideSheetParts.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kImageSheetPadding = 24;
constexpr int kImageSheetSpacing = 16;

} // namespace

ProductionStaticImageSlideSheet::ProductionStaticImageSlideSheet(
    const QString& filename, const std::optional<QUrl>& imageURL,
    UiBinding<double> durationSeconds, std::function<void()> onSave, std::function<void()> onCancel,
    QWidget* parent)
    : ModalSheet(parent), m_onSave(std::move(onSave)), m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("staticImageSlideSheet"));
    const QString title = localizedAppString(QStringLiteral("production.imagen.en.la.lista"));
    setWindowTitle(title);
    // The sheet's own layout holds the body; the sheet takes the body's size.
    auto* body = new QWidget(this);
    body->setFixedWidth(sheetWidth);
    ModalSheet::layout()->addWidget(body);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(kImageSheetPadding, kImageSheetPadding, kImageSheetPadding,
                               kImageSheetPadding);
    layout->setSpacing(kImageSheetSpacing);

    QFont titleFont = uiFont(UiTextStyle::title2);
    titleFont.setWeight(QFont::DemiBold);
    layout->addWidget(makeStyledLabel(title, titleFont, uiColor(UiColor::primary), false, this));
    m_filename = new LineLimitedLabel(filename, 2, uiFont(UiTextStyle::subheadline),
                                      uiColor(UiColor::secondary), this);
    m_filename->setObjectName(QStringLiteral("imageFilename"));
    m_filename->setFixedWidth(sheetWidth - 2 * kImageSheetPadding);
    layout->addWidget(m_filename);

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("imagePreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->hide();
    layout->addWidget(m_preview);

    m_duration = new SlideDurationRow(durationSeconds, this);
    layout->addWidget(m_duration);

    const SlideSheetButtons buttons = makeSlideSheetButtons(
        QStringLiteral("app.guardar"), [this] { m_onCancel ? m_onCancel() : void(); },
        [this] { m_onSave ? m_onSave() : void(); }, this);
    m_save = buttons.primary;
    m_cancel = buttons.cancel;
    layout->addWidget(buttons.row);

    if (imageURL && imageURL->isLocalFile()) {
        const QString path = imageURL->toLocalFile();
        SlideImageCache& cache = SlideImageCache::shared();
        if (const auto cached = cache.cachedImage(path))
            showPreview(*cached);
        else
            cache.requestImage(path, this,
                               [this](const std::optional<QImage>& image) { showPreview(image); });
    }
}

void ProductionStaticImageSlideSheet::showPreview(const std::optional<QImage>& image)
{
    if (!image || image->isNull()) {
        m_preview->hide();
        return;
    }
    const int contentWidth = sheetWidth - 2 * kImageSheetPadding;
    const QSize fitted = image->size().scaled(contentWidth, previewMaxHeight, Qt::KeepAspectRatio);
    const double ratio = devicePixelRatioF();
    QImage box(QSize(contentWidth, fitted.height()) * ratio, QImage::Format_ARGB32_Premultiplied);
    box.setDevicePixelRatio(ratio);
    box.fill(Qt::transparent);
    {
        QPainter painter(&box);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0, 0, contentWidth, fitted.height()), 8, 8);
        painter.fillPath(shape, QColor(0, 0, 0, int(std::lround(0.06 * 255))));
        painter.drawImage(QRectF((contentWidth - fitted.width()) / 2.0, 0, fitted.width(),
                                 fitted.height()),
                          *image);
    }
    m_preview->setPixmap(QPixmap::fromImage(box));
    m_preview->setFixedSize(contentWidth, fitted.height());
    m_preview->show();
}

void ProductionStaticImageSlideSheet::cancelFromKeyboard()
{
    if (m_onCancel)
        m_onCancel();
}
