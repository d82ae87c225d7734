// The audio half of VideoWriter: interleaved float samples become AAC frames of the encoder's
// frame size through a FIFO.
#include "platform/media/VideoWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
}

#include <vector>

bool VideoWriter::openAudioEncoder()
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec)
        return fail(MediaErrorKind::noCodec, QStringLiteral("FFmpeg has no AAC encoder"));
    if (m_settings.audioChannels < 1 || m_settings.audioSampleRate <= 0)
        return fail(MediaErrorKind::invalidArgument,
                    QStringLiteral("Audio needs channels and a rate"));
    m_audioEncoder.reset(avcodec_alloc_context3(codec));
    AVCodecContext* encoder = m_audioEncoder.get();
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = m_settings.audioSampleRate;
    av_channel_layout_default(&encoder->ch_layout, m_settings.audioChannels);
    encoder->bit_rate = m_settings.audioBitRate;
    encoder->time_base = {1, m_settings.audioSampleRate};
    if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(encoder, codec, nullptr);
    if (opened < 0) {
        return fail(MediaErrorKind::encodeFailed,
                    QStringLiteral("The AAC encoder refused the settings (%1)")
                        .arg(ffmpegErrorText(opened)));
    }
    m_audioStream = avformat_new_stream(m_output.get(), nullptr);
    avcodec_parameters_from_context(m_audioStream->codecpar, encoder);
    m_audioStream->time_base = encoder->time_base;

    m_audioFifo.reset(
        av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, m_settings.audioChannels, encoder->frame_size));
    m_audioFrame = makeFrame();
    m_audioFrame->format = encoder->sample_fmt;
    m_audioFrame->sample_rate = encoder->sample_rate;
    m_audioFrame->nb_samples = encoder->frame_size;
    av_channel_layout_copy(&m_audioFrame->ch_layout, &encoder->ch_layout);
    if (!m_audioFifo || av_frame_get_buffer(m_audioFrame.get(), 0) < 0)
        return fail(MediaErrorKind::encodeFailed, QStringLiteral("Out of memory for audio"));
    return true;
}

bool VideoWriter::appendAudio(const float* interleaved, int sampleFrames)
{
    if (m_state != State::writing || !m_audioEncoder || sampleFrames < 0)
        return false;
    if (stopIfCancelled())
        return false;
    const int channels = m_settings.audioChannels;
    std::vector<std::vector<float>> planar(channels, std::vector<float>(size_t(sampleFrames)));
    std::vector<void*> planes(channels);
    for (int channel = 0; channel < channels; ++channel) {
        for (int sample = 0; sample < sampleFrames; ++sample)
            planar[channel][sample] = interleaved[size_t(sample) * channels + channel];
        planes[channel] = planar[channel].data();
    }
    if (av_audio_fifo_write(m_audioFifo.get(), planes.data(), sampleFrames) < sampleFrames)
        return fail(MediaErrorKind::encodeFailed, QStringLiteral("Out of memory for audio"));
    return encodeAudioFromFifo(false);
}

bool VideoWriter::encodeAudioFromFifo(bool flushAll)
{
    AVCodecContext* encoder = m_audioEncoder.get();
    const int frameSize = encoder->frame_size;
    const bool smallLastFrame = encoder->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
    while (av_audio_fifo_size(m_audioFifo.get()) >= frameSize ||
           (flushAll && av_audio_fifo_size(m_audioFifo.get()) > 0)) {
        AVFrame* frame = m_audioFrame.get();
        if (av_frame_make_writable(frame) < 0)
            return fail(MediaErrorKind::encodeFailed, QStringLiteral("Out of memory for audio"));
        const int count = std::min(frameSize, av_audio_fifo_size(m_audioFifo.get()));
        av_audio_fifo_read(m_audioFifo.get(), reinterpret_cast<void**>(frame->data), count);
        frame->nb_samples = frameSize;
        if (count < frameSize) {
            if (smallLastFrame) {
                frame->nb_samples = count;
            } else {
                for (int channel = 0; channel < m_settings.audioChannels; ++channel)
                    std::fill_n(reinterpret_cast<float*>(frame->data[channel]) + count,
                                frameSize - count, 0.0f);
            }
        }
        frame->pts = m_audioSamplesWritten;
        m_audioSamplesWritten += frame->nb_samples;
        if (!encodeAudio(frame))
            return false;
    }
    return true;
}

bool VideoWriter::encodeAudio(const AVFrame* frame)
{
    const int sent = avcodec_send_frame(m_audioEncoder.get(), frame);
    if (sent < 0) {
        return fail(
            MediaErrorKind::encodeFailed,
            QStringLiteral("The audio encoder refused samples (%1)").arg(ffmpegErrorText(sent)));
    }
    return drainEncoder(m_audioEncoder.get(), m_audioStream);
}
