#include "playbook/PlayDiagramPDFTeamLogo.h"

#include "playbook/PlayDiagramPDFPageImage.h"
#include "ui/BrandingViews.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

namespace {

// Reads nothing but a regular file: a folder or a FIFO named by the path never blocks the export.
std::optional<QImage> readLogoFile(const QString& path, QSize maxPixelSize)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isEmpty())
        return std::nullopt;
    // Decoded at the size the pages draw it, never at the file's own size.
    const QSize target = full.scaled(maxPixelSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (target.width() < full.width() || target.height() < full.height())
        reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (image.width() > maxPixelSize.width() || image.height() > maxPixelSize.height())
        image = image.scaled(maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

std::optional<QImage> fittedCrest(const std::optional<QImage>& crest, QSize maxPixelSize)
{
    if (!crest || crest->isNull())
        return std::nullopt;
    if (crest->width() <= maxPixelSize.width() && crest->height() <= maxPixelSize.height())
        return crest;
    return crest->scaled(maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QSize playbookPDFTeamLogoPixelSize()
{
    const double scale = kPlayDiagramPDFPageImageScale;
    return QSize(int(std::ceil(kPlayDiagramPDFContentWidth * scale)), int(std::ceil(72 * scale)));
}

std::optional<QImage> loadPDFTeamLogoImage(const QString& path, QSize maxPixelSize)
{
    maxPixelSize = maxPixelSize.expandedTo(QSize(1, 1));
    const QString trimmed = path.trimmed();
    if (!trimmed.isEmpty()) {
        if (auto image = readLogoFile(trimmed, maxPixelSize))
            return image;
    }
    const QuillmereCrestImages& crests = quillmereCrestImages();
    if (crests.storedCrest) {
        if (auto crest = fittedCrest(crests.storedCrest(), maxPixelSize))
            return crest;
    }
    if (crests.defaultCrest)
        return fittedCrest(crests.defaultCrest(), maxPixelSize);
    return std::nullopt;
}

bool PlayDiagramPDFTeamLogoView::isShown() const
{
    return image && !image->isNull() && height > 0;
}

QSizeF PlayDiagramPDFTeamLogoView::size() const
{
    if (!isShown())
        return {0, 0};
    const double aspect = double(image->width()) / double(image->height());
    return {std::min(height * aspect, kPlayDiagramPDFContentWidth), height};
}

void PlayDiagramPDFTeamLogoView::paint(QPainter& painter, QPointF topLeft) const
{
    if (!isShown())
        return;
    const QSizeF box = size();
    // Fitted into its box, centred: a very wide image narrows rather than overflowing the page.
    const QSizeF fitted = QSizeF(image->size()).scaled(box, Qt::KeepAspectRatio);
    const QPointF origin = topLeft + QPointF((box.width() - fitted.width()) / 2,
                                             (box.height() - fitted.height()) / 2);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(origin, fitted), *image);
    painter.restore();
}
