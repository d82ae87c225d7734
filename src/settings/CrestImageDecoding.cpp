#include "settings/CrestImageDecoding.h"

#include "settings/CrestPngDecoding.h"
#include "storage/StorageFiles.h"

#include <QBuffer>
#include <QImageReader>

#include <libheif/heif.h>

#include <sys/stat.h>

#include <memory>

namespace {

struct HeifContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HeifHandleDeleter {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct HeifImageDeleter {
    void operator()(heif_image* image) const { heif_image_release(image); }
};

bool fitsAllocationLimit(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return false;
    return width * height * 4 <= qint64(kCrestAllocationLimitMegabytes) * 1024 * 1024;
}

std::optional<QImage> decodeHeif(const QByteArray& bytes)
{
    std::unique_ptr<heif_context, HeifContextDeleter> context(heif_context_alloc());
    if (!context)
        return std::nullopt;
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.constData(),
                                                   size_t(bytes.size()), nullptr)
            .code != heif_error_Ok)
        return std::nullopt;
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return std::nullopt;
    std::unique_ptr<heif_image_handle, HeifHandleDeleter> handle(rawHandle);
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    if (!fitsAllocationLimit(width, height))
        return std::nullopt;
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                          heif_chroma_interleaved_RGBA, nullptr)
            .code != heif_error_Ok)
        return std::nullopt;
    std::unique_ptr<heif_image, HeifImageDeleter> image(rawImage);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved,
                                                         &stride);
    const int planeWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int planeHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || planeWidth <= 0 || planeHeight <= 0)
        return std::nullopt;
    // The plane belongs to libheif: the picture is copied out before it is released.
    return QImage(plane, planeWidth, planeHeight, stride, QImage::Format_RGBA8888).copy();
}

} // namespace

std::optional<QByteArray> readCrestFileBytes(const QString& path)
{
    struct stat status {};
    // lstat: a link named like a picture is no crest, and is never followed.
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &status) != 0 ||
        !S_ISREG(status.st_mode))
        return std::nullopt;
    const std::optional<QByteArray> bytes = readWholeFile(path, nullptr, kCrestMaximumFileBytes);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return bytes;
}

bool looksLikeHeif(const QByteArray& bytes)
{
    if (bytes.size() < 12)
        return false;
    const heif_filetype_result kind = heif_check_filetype(
        reinterpret_cast<const uint8_t*>(bytes.constData()), int(std::min<qsizetype>(bytes.size(), 64)));
    return kind == heif_filetype_yes_supported || kind == heif_filetype_maybe;
}

std::optional<QImage> decodeCrestImage(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    if (looksLikeHeif(bytes))
        return decodeHeif(bytes);
    // Smaller pictures decode fast enough in one go; large ones would keep the sheet waiting.
    if (auto large = decodePlainPngPipelined(bytes, kCrestPipelinedMinimumPixels,
                                             qint64(kCrestAllocationLimitMegabytes) * 1024 * 1024))
        return large;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kCrestAllocationLimitMegabytes);
    const QSize size = reader.size();
    if (size.isValid() && !fitsAllocationLimit(size.width(), size.height()))
        return std::nullopt;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    return image;
}
