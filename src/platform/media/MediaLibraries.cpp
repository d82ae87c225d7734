#include "platform/media/MediaLibraries.h"

#include "platform/ForwardedSymbol.h"
#include "platform/MainThreadHandOff.h"
#include "platform/RuntimeLibrary.h"
#include "platform/media/MpvRenderHost.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}
#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <mutex>

namespace {

// In the order they depend on one another. The names are the ones the build linked against
// (see src/CMakeLists.txt).
enum class Library { avutil, swresample, swscale, avcodec, avformat, avfilter, mpv, count };
const RuntimeLibraryFile kLibraries[] = {
    QM_RUNTIME_LIBRARY(AVUTIL),  QM_RUNTIME_LIBRARY(SWRESAMPLE), QM_RUNTIME_LIBRARY(SWSCALE),
    QM_RUNTIME_LIBRARY(AVCODEC), QM_RUNTIME_LIBRARY(AVFORMAT),   QM_RUNTIME_LIBRARY(AVFILTER),
    QM_RUNTIME_LIBRARY(MPV)};
static_assert(std::size(kLibraries) == size_t(Library::count));

std::once_flag g_opened;
void* g_handles[size_t(Library::count)] = {};
bool g_allOpened = false;

void openAll()
{
    for (size_t i = 0; i < size_t(Library::count); ++i) {
        g_handles[i] = loadRuntimeLibrary(kLibraries[i]);
        // Reported; the ones after it need it.
        if (!g_handles[i])
            return;
    }
    g_allOpened = true;
}

void* resolve(Library library, const char* name)
{
    openMediaLibraries();
    return runtimeLibraryFunction(g_handles[size_t(library)], kLibraries[size_t(library)], name);
}

} // namespace

bool openMediaLibraries()
{
    std::call_once(g_opened, openAll);
    return g_allOpened;
}

void openMediaLibrariesInBackground()
{
    handOffToThreadPool([] {
        if (openMediaLibraries())
            MpvRenderHost::prepareOpenGL();
    });
}

#define QM_MEDIA_SYMBOL(library, result, name, parameters, arguments)                             \
    QM_FORWARDED_SYMBOL(resolve(Library::library, #name), result, name, parameters, arguments)

QM_MEDIA_SYMBOL(avutil, AVAudioFifo *, av_audio_fifo_alloc, (enum AVSampleFormat a0, int a1, int a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(avutil, void, av_audio_fifo_free, (AVAudioFifo *a0), (a0))
QM_MEDIA_SYMBOL(avutil, int, av_audio_fifo_read, (AVAudioFifo *a0, void **a1, int a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(avutil, int, av_audio_fifo_size, (AVAudioFifo *a0), (a0))
QM_MEDIA_SYMBOL(avutil, int, av_audio_fifo_write, (AVAudioFifo *a0, void **a1, int a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(avfilter, int, av_buffersink_get_frame, (AVFilterContext *a0, AVFrame *a1), (a0, a1))
QM_MEDIA_SYMBOL(avfilter, int, av_buffersrc_add_frame, (AVFilterContext *a0, AVFrame *a1), (a0, a1))
QM_MEDIA_SYMBOL(avutil, int, av_channel_layout_copy, (AVChannelLayout *a0, const AVChannelLayout *a1), (a0, a1))
QM_MEDIA_SYMBOL(avutil, void, av_channel_layout_default, (AVChannelLayout *a0, int a1), (a0, a1))
QM_MEDIA_SYMBOL(avutil, void, av_dict_free, (AVDictionary **a0), (a0))
QM_MEDIA_SYMBOL(avutil, AVDictionaryEntry *, av_dict_get, (const AVDictionary *a0, const char *a1, const AVDictionaryEntry *a2, int a3), (a0, a1, a2, a3))
QM_MEDIA_SYMBOL(avutil, int, av_dict_set, (AVDictionary **a0, const char *a1, const char *a2, int a3), (a0, a1, a2, a3))
QM_MEDIA_SYMBOL(avutil, double, av_display_rotation_get, (const int32_t a0[9]), (a0))
QM_MEDIA_SYMBOL(avformat, int, av_find_best_stream, (AVFormatContext *a0, enum AVMediaType a1, int a2, int a3, const AVCodec **a4, int a5), (a0, a1, a2, a3, a4, a5))
QM_MEDIA_SYMBOL(avutil, AVFrame *, av_frame_alloc, (), ())
QM_MEDIA_SYMBOL(avutil, AVFrame *, av_frame_clone, (const AVFrame *a0), (a0))
QM_MEDIA_SYMBOL(avutil, void, av_frame_free, (AVFrame **a0), (a0))
QM_MEDIA_SYMBOL(avutil, int, av_frame_get_buffer, (AVFrame *a0, int a1), (a0, a1))
QM_MEDIA_SYMBOL(avutil, int, av_frame_make_writable, (AVFrame *a0), (a0))
QM_MEDIA_SYMBOL(avutil, void, av_frame_unref, (AVFrame *a0), (a0))
QM_MEDIA_SYMBOL(avutil, int, av_image_get_buffer_size, (enum AVPixelFormat a0, int a1, int a2, int a3), (a0, a1, a2, a3))
QM_MEDIA_SYMBOL(avformat, AVRational, av_guess_frame_rate, (AVFormatContext *a0, AVStream *a1, AVFrame *a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(avformat, int, av_index_search_timestamp, (AVStream *a0, int64_t a1, int a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(avformat, int, av_interleaved_write_frame, (AVFormatContext *a0, AVPacket *a1), (a0, a1))
QM_MEDIA_SYMBOL(avutil, int, av_log_format_line2, (void *a0, int a1, const char *a2, va_list a3, char *a4, int a5, int *a6), (a0, a1, a2, a3, a4, a5, a6))
QM_MEDIA_SYMBOL(avutil, void, av_log_set_callback, (void (*a0)(void*, int, const char*, va_list)), (a0))
QM_MEDIA_SYMBOL(avutil, void, av_log_set_level, (int a0), (a0))
QM_MEDIA_SYMBOL(avutil, int, av_opt_set, (void *a0, const char *a1, const char *a2, int a3), (a0, a1, a2, a3))
QM_MEDIA_SYMBOL(avutil, int, av_opt_set_int, (void *a0, const char *a1, int64_t a2, int a3), (a0, a1, a2, a3))
QM_MEDIA_SYMBOL(avcodec, AVPacket *, av_packet_clone, (const AVPacket *a0), (a0))
QM_MEDIA_SYMBOL(avcodec, AVPacket *, av_packet_alloc, (), ())
QM_MEDIA_SYMBOL(avcodec, void, av_packet_free, (AVPacket **a0), (a0))
QM_MEDIA_SYMBOL(avcodec, void, av_packet_move_ref, (AVPacket *a0, AVPacket *a1), (a0, a1))
QM_MEDIA_SYMBOL(avcodec, void, av_packet_rescale_ts, (AVPacket *a0, AVRational a1, AVRational a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(avcodec, void, av_packet_unref, (AVPacket *a0), (a0))
QM_MEDIA_SYMBOL(avformat, const AVInputFormat *, av_probe_input_format3, (const AVProbeData *a0, int a1, int *a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(avformat, int, av_read_frame, (AVFormatContext *a0, AVPacket *a1), (a0, a1))
QM_MEDIA_SYMBOL(avutil, int64_t, av_rescale_q, (int64_t a0, AVRational a1, AVRational a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(avformat, int, av_seek_frame, (AVFormatContext *a0, int a1, int64_t a2, int a3), (a0, a1, a2, a3))
QM_MEDIA_SYMBOL(avformat, uint8_t *, av_stream_get_side_data, (const AVStream *a0, enum AVPacketSideDataType a1, size_t *a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(avutil, int, av_strerror, (int a0, char *a1, size_t a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(avformat, int, av_write_trailer, (AVFormatContext *a0), (a0))
QM_MEDIA_SYMBOL(avcodec, AVCodecContext *, avcodec_alloc_context3, (const AVCodec *a0), (a0))
QM_MEDIA_SYMBOL(avcodec, const AVCodec *, avcodec_find_decoder, (enum AVCodecID a0), (a0))
QM_MEDIA_SYMBOL(avcodec, const AVCodec *, avcodec_find_encoder, (enum AVCodecID a0), (a0))
QM_MEDIA_SYMBOL(avcodec, const AVCodec *, avcodec_find_encoder_by_name, (const char *a0), (a0))
QM_MEDIA_SYMBOL(avcodec, void, avcodec_flush_buffers, (AVCodecContext *a0), (a0))
QM_MEDIA_SYMBOL(avcodec, void, avcodec_free_context, (AVCodecContext **a0), (a0))
QM_MEDIA_SYMBOL(avcodec, const char *, avcodec_get_name, (enum AVCodecID a0), (a0))
QM_MEDIA_SYMBOL(avcodec, int, avcodec_open2, (AVCodecContext *a0, const AVCodec *a1, AVDictionary **a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(avcodec, int, avcodec_parameters_copy, (AVCodecParameters *a0, const AVCodecParameters *a1), (a0, a1))
QM_MEDIA_SYMBOL(avcodec, int, avcodec_parameters_from_context, (AVCodecParameters *a0, const AVCodecContext *a1), (a0, a1))
QM_MEDIA_SYMBOL(avcodec, int, avcodec_parameters_to_context, (AVCodecContext *a0, const AVCodecParameters *a1), (a0, a1))
QM_MEDIA_SYMBOL(avcodec, int, avcodec_receive_frame, (AVCodecContext *a0, AVFrame *a1), (a0, a1))
QM_MEDIA_SYMBOL(avcodec, int, avcodec_receive_packet, (AVCodecContext *a0, AVPacket *a1), (a0, a1))
QM_MEDIA_SYMBOL(avcodec, int, avcodec_send_frame, (AVCodecContext *a0, const AVFrame *a1), (a0, a1))
QM_MEDIA_SYMBOL(avcodec, int, avcodec_send_packet, (AVCodecContext *a0, const AVPacket *a1), (a0, a1))
QM_MEDIA_SYMBOL(avfilter, const AVFilter *, avfilter_get_by_name, (const char *a0), (a0))
QM_MEDIA_SYMBOL(avfilter, AVFilterGraph *, avfilter_graph_alloc, (), ())
QM_MEDIA_SYMBOL(avfilter, int, avfilter_graph_config, (AVFilterGraph *a0, void *a1), (a0, a1))
QM_MEDIA_SYMBOL(avfilter, int, avfilter_graph_create_filter, (AVFilterContext **a0, const AVFilter *a1, const char *a2, const char *a3, void *a4, AVFilterGraph *a5), (a0, a1, a2, a3, a4, a5))
QM_MEDIA_SYMBOL(avfilter, void, avfilter_graph_free, (AVFilterGraph **a0), (a0))
QM_MEDIA_SYMBOL(avfilter, int, avfilter_graph_send_command, (AVFilterGraph *a0, const char *a1, const char *a2, const char *a3, char *a4, int a5, int a6), (a0, a1, a2, a3, a4, a5, a6))
QM_MEDIA_SYMBOL(avfilter, int, avfilter_link, (AVFilterContext *a0, unsigned a1, AVFilterContext *a2, unsigned a3), (a0, a1, a2, a3))
QM_MEDIA_SYMBOL(avformat, int, avformat_alloc_output_context2, (AVFormatContext **a0, const AVOutputFormat *a1, const char *a2, const char *a3), (a0, a1, a2, a3))
QM_MEDIA_SYMBOL(avformat, void, avformat_close_input, (AVFormatContext **a0), (a0))
QM_MEDIA_SYMBOL(avformat, int, avformat_find_stream_info, (AVFormatContext *a0, AVDictionary **a1), (a0, a1))
QM_MEDIA_SYMBOL(avformat, void, avformat_free_context, (AVFormatContext *a0), (a0))
QM_MEDIA_SYMBOL(avformat, int, avformat_index_get_entries_count, (const AVStream *a0), (a0))
QM_MEDIA_SYMBOL(avformat, const AVIndexEntry *, avformat_index_get_entry, (AVStream *a0, int a1), (a0, a1))
QM_MEDIA_SYMBOL(avformat, AVStream *, avformat_new_stream, (AVFormatContext *a0, const AVCodec *a1), (a0, a1))
QM_MEDIA_SYMBOL(avformat, int, avformat_open_input, (AVFormatContext **a0, const char *a1, const AVInputFormat *a2, AVDictionary **a3), (a0, a1, a2, a3))
QM_MEDIA_SYMBOL(avformat, int, avformat_seek_file, (AVFormatContext *a0, int a1, int64_t a2, int64_t a3, int64_t a4, int a5), (a0, a1, a2, a3, a4, a5))
QM_MEDIA_SYMBOL(avformat, int, avformat_write_header, (AVFormatContext *a0, AVDictionary **a1), (a0, a1))
QM_MEDIA_SYMBOL(avformat, int, avio_closep, (AVIOContext **a0), (a0))
QM_MEDIA_SYMBOL(avformat, int, avio_open, (AVIOContext **a0, const char *a1, int a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(avformat, int64_t, avio_size, (AVIOContext *a0), (a0))
QM_MEDIA_SYMBOL(mpv, int, mpv_command_async, (mpv_handle *a0, uint64_t a1, const char **a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(mpv, int, mpv_command_ret, (mpv_handle *a0, const char **a1, mpv_node *a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(mpv, mpv_handle *, mpv_create, (), ())
QM_MEDIA_SYMBOL(mpv, const char *, mpv_error_string, (int a0), (a0))
QM_MEDIA_SYMBOL(mpv, void, mpv_free_node_contents, (mpv_node *a0), (a0))
QM_MEDIA_SYMBOL(mpv, void, mpv_free, (void *a0), (a0))
QM_MEDIA_SYMBOL(mpv, char *, mpv_get_property_string, (mpv_handle *a0, const char *a1), (a0, a1))
QM_MEDIA_SYMBOL(mpv, int, mpv_get_property, (mpv_handle *a0, const char *a1, mpv_format a2, void *a3), (a0, a1, a2, a3))
QM_MEDIA_SYMBOL(mpv, int, mpv_initialize, (mpv_handle *a0), (a0))
QM_MEDIA_SYMBOL(mpv, int, mpv_observe_property, (mpv_handle *a0, uint64_t a1, const char *a2, mpv_format a3), (a0, a1, a2, a3))
QM_MEDIA_SYMBOL(mpv, int, mpv_render_context_create, (mpv_render_context **a0, mpv_handle *a1, mpv_render_param *a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(mpv, void, mpv_render_context_free, (mpv_render_context *a0), (a0))
QM_MEDIA_SYMBOL(mpv, int, mpv_render_context_render, (mpv_render_context *a0, mpv_render_param *a1), (a0, a1))
QM_MEDIA_SYMBOL(mpv, void, mpv_render_context_set_update_callback, (mpv_render_context *a0, mpv_render_update_fn a1, void *a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(mpv, uint64_t, mpv_render_context_update, (mpv_render_context *a0), (a0))
QM_MEDIA_SYMBOL(mpv, int, mpv_set_option_string, (mpv_handle *a0, const char *a1, const char *a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(mpv, int, mpv_set_property_async, (mpv_handle *a0, uint64_t a1, const char *a2, mpv_format a3, void *a4), (a0, a1, a2, a3, a4))
QM_MEDIA_SYMBOL(mpv, int, mpv_set_property_string, (mpv_handle *a0, const char *a1, const char *a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(mpv, void, mpv_set_wakeup_callback, (mpv_handle *a0, void (*a1)(void*), void *a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(mpv, void, mpv_terminate_destroy, (mpv_handle *a0), (a0))
QM_MEDIA_SYMBOL(mpv, mpv_event *, mpv_wait_event, (mpv_handle *a0, double a1), (a0, a1))
QM_MEDIA_SYMBOL(swresample, int, swr_alloc_set_opts2, (struct SwrContext **a0, AVChannelLayout *a1, enum AVSampleFormat a2, int a3, AVChannelLayout *a4, enum AVSampleFormat a5, int a6, int a7, void *a8), (a0, a1, a2, a3, a4, a5, a6, a7, a8))
QM_MEDIA_SYMBOL(swresample, int, swr_convert, (struct SwrContext *a0, uint8_t **a1, int a2, const uint8_t **a3, int a4), (a0, a1, a2, a3, a4))
QM_MEDIA_SYMBOL(swresample, void, swr_free, (struct SwrContext **a0), (a0))
QM_MEDIA_SYMBOL(swresample, int, swr_get_out_samples, (struct SwrContext *a0, int a1), (a0, a1))
QM_MEDIA_SYMBOL(swresample, int, swr_init, (struct SwrContext *a0), (a0))
QM_MEDIA_SYMBOL(swscale, struct SwsContext *, sws_alloc_context, (void), ())
QM_MEDIA_SYMBOL(swscale, void, sws_freeContext, (struct SwsContext *a0), (a0))
QM_MEDIA_SYMBOL(swscale, struct SwsContext *, sws_getCachedContext, (struct SwsContext *a0, int a1, int a2, enum AVPixelFormat a3, int a4, int a5, enum AVPixelFormat a6, int a7, SwsFilter *a8, SwsFilter *a9, const double *a10), (a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10))
QM_MEDIA_SYMBOL(swscale, const int *, sws_getCoefficients, (int a0), (a0))
QM_MEDIA_SYMBOL(swscale, int, sws_init_context, (struct SwsContext *a0, SwsFilter *a1, SwsFilter *a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(swscale, int, sws_scale, (struct SwsContext *a0, const uint8_t *const a1[], const int a2[], int a3, int a4, uint8_t *const a5[], const int a6[]), (a0, a1, a2, a3, a4, a5, a6))
QM_MEDIA_SYMBOL(swscale, int, sws_scale_frame, (struct SwsContext *a0, AVFrame *a1, const AVFrame *a2), (a0, a1, a2))
QM_MEDIA_SYMBOL(swscale, int, sws_setColorspaceDetails, (struct SwsContext *a0, const int a1[4], int a2, const int a3[4], int a4, int a5, int a6, int a7), (a0, a1, a2, a3, a4, a5, a6, a7))
