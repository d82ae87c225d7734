#include "SettingsFixture.h"

#include <QTemporaryDir>

#include <libheif/heif.h>

#include <dlfcn.h>

namespace {

// The encoder's functions, which the application does not call, from the library it opens.
template <typename Function>
Function heifFunction(const char* name)
{
    static void* const library = dlopen(QM_LIB_HEIF, RTLD_NOW | RTLD_LOCAL);
    return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

#define QM_HEIF(name) heifFunction<decltype(&::name)>(#name)

} // namespace

QByteArray makeHeicBytes(int width, int height)
{
    const auto heif_have_encoder_for_format = QM_HEIF(heif_have_encoder_for_format);
    const auto heif_context_get_encoder_for_format = QM_HEIF(heif_context_get_encoder_for_format);
    const auto heif_image_create = QM_HEIF(heif_image_create);
    const auto heif_image_add_plane = QM_HEIF(heif_image_add_plane);
    const auto heif_image_get_plane = QM_HEIF(heif_image_get_plane);
    const auto heif_encoder_set_lossy_quality = QM_HEIF(heif_encoder_set_lossy_quality);
    const auto heif_context_encode_image = QM_HEIF(heif_context_encode_image);
    const auto heif_context_write_to_file = QM_HEIF(heif_context_write_to_file);
    const auto heif_encoder_release = QM_HEIF(heif_encoder_release);
    if (!heif_have_encoder_for_format || !heif_encoder_release ||
        !heif_have_encoder_for_format(heif_compression_HEVC))
        return {};
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    heif_image_handle* handle = nullptr;
    QByteArray bytes;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code ==
            heif_error_Ok &&
        heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                          &image)
                .code == heif_error_Ok &&
        heif_image_add_plane(image, heif_channel_interleaved, width, height, 8).code ==
            heif_error_Ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t* pixel = plane + y * stride + x * 3;
                pixel[0] = 30;
                pixel[1] = 120;
                pixel[2] = 200;
            }
        }
        heif_encoder_set_lossy_quality(encoder, 80);
        if (heif_context_encode_image(context, image, encoder, nullptr, &handle).code ==
            heif_error_Ok) {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("crest.heic"));
            if (heif_context_write_to_file(context, QFile::encodeName(path).constData()).code ==
                heif_error_Ok) {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly))
                    bytes = file.readAll();
            }
        }
    }
    if (handle)
        heif_image_handle_release(handle);
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}
