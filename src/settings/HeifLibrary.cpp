// libheif is opened when a crest is first decoded, not when the program starts: linked the usual
// way, it and the codecs it pulls in (libde265, x265, libaom, dav1d) were loaded and bound before
// main(), libde265 computing its tables there, a few milliseconds of every start for a decoder
// that only a HEIC crest calls. Each function the code calls is defined here with the header's
// own prototype and forwards to the library's, found on the first call. A function of libheif
// that is not listed here does not link: add its line. A library that cannot be opened is
// reported as platform/RuntimeLibrary.h says: the application shows what is missing and ends.
//
// Threading: any thread.

#include "platform/RuntimeLibrary.h"

#include <libheif/heif.h>

#include <mutex>

namespace {

const RuntimeLibraryFile kHeif = QM_RUNTIME_LIBRARY(HEIF);

void* resolve(const char* name)
{
    static void* handle = nullptr;
    static std::once_flag opened;
    std::call_once(opened, [] { handle = loadRuntimeLibrary(kHeif); });
    return runtimeLibraryFunction(handle, kHeif, name);
}

} // namespace

#pragma GCC diagnostic error "-Wmissing-declarations"
#define QM_HEIF_SYMBOL(result, name, parameters, arguments)                                        \
    extern "C" result name parameters                                                             \
    {                                                                                             \
        using Function = result(*) parameters;                                                    \
        static const Function function = reinterpret_cast<Function>(resolve(#name));             \
        return function arguments;                                                                \
    }

QM_HEIF_SYMBOL(enum heif_filetype_result, heif_check_filetype, (const uint8_t* a0, int a1), (a0, a1))
QM_HEIF_SYMBOL(struct heif_context*, heif_context_alloc, (void), ())
QM_HEIF_SYMBOL(void, heif_context_free, (struct heif_context* a0), (a0))
QM_HEIF_SYMBOL(struct heif_error, heif_context_get_primary_image_handle, (struct heif_context* a0, struct heif_image_handle** a1), (a0, a1))
QM_HEIF_SYMBOL(struct heif_error, heif_context_read_from_memory_without_copy, (struct heif_context* a0, const void* a1, size_t a2, const struct heif_reading_options* a3), (a0, a1, a2, a3))
QM_HEIF_SYMBOL(struct heif_error, heif_decode_image, (const struct heif_image_handle* a0, struct heif_image** a1, enum heif_colorspace a2, enum heif_chroma a3, const struct heif_decoding_options* a4), (a0, a1, a2, a3, a4))
QM_HEIF_SYMBOL(int, heif_image_get_height, (const struct heif_image* a0, enum heif_channel a1), (a0, a1))
QM_HEIF_SYMBOL(const uint8_t*, heif_image_get_plane_readonly, (const struct heif_image* a0, enum heif_channel a1, int* a2), (a0, a1, a2))
QM_HEIF_SYMBOL(int, heif_image_get_width, (const struct heif_image* a0, enum heif_channel a1), (a0, a1))
QM_HEIF_SYMBOL(int, heif_image_handle_get_height, (const struct heif_image_handle* a0), (a0))
QM_HEIF_SYMBOL(int, heif_image_handle_get_width, (const struct heif_image_handle* a0), (a0))
QM_HEIF_SYMBOL(void, heif_image_handle_release, (const struct heif_image_handle* a0), (a0))
QM_HEIF_SYMBOL(void, heif_image_release, (const struct heif_image* a0), (a0))
