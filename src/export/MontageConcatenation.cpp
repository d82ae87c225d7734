#include "export/MontageConcatenation.h"

#include "export/BoundedQueue.h"
#include "export/ExportAudioRenderer.h"
#include "export/ExportFiles.h"
#include "export/ExportOptions.h"
#include "export/ExportWorkFolder.h"
#include "export/FFmpegJobs.h"
#include "export/FFmpegRunner.h"
#include "export/VideoExportJob.h"
#include "platform/media/FFmpegHandles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kSampleRate = ExportAudioRenderer::kSampleRate;
constexpr int kChannels = ExportAudioRenderer::kChannels;
constexpr double kSoundLeadSeconds = 0.5;

// One piece's picture stream, measured by its packets.
struct PieceVideo {
    QString path;
    InputFormatHandle format;
    AVStream* stream = nullptr;
    int64_t firstPts = 0; // stream time base
    int64_t endPts = 0;

    double seconds() const { return double(endPts - firstPts) * av_q2d(stream->time_base); }
};

int64_t rounded(double value)
{
    return int64_t(std::llround(value));
}

bool cancelledBy(const ExportCancellation* cancellation)
{
    return cancellation && cancellation->isCancelled();
}

// Opens the piece at its start.
bool openPiece(PieceVideo& piece)
{
    piece.stream = nullptr;
    piece.format.reset();
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, QFile::encodeName(piece.path).constData(), nullptr,
                            nullptr) < 0)
        return false;
    piece.format.reset(context);
    if (avformat_find_stream_info(context, nullptr) < 0)
        return false;
    const int index = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return false;
    piece.stream = context->streams[index];
    return true;
}

// Opens the piece and reads its picture packets once for the first and last times.
bool measurePiece(const QString& path, PieceVideo& piece)
{
    quietFFmpegLog();
    piece.path = path;
    if (!openPiece(piece))
        return false;
    AVFormatContext* context = piece.format.get();
    const int index = piece.stream->index;
    bool any = false;
    const PacketHandle packet = makePacket();
    while (av_read_frame(context, packet.get()) >= 0) {
        if (packet->stream_index == index && packet->pts != AV_NOPTS_VALUE) {
            const int64_t end = packet->pts + std::max<int64_t>(packet->duration, 1);
            piece.firstPts = any ? std::min(piece.firstPts, packet->pts) : packet->pts;
            piece.endPts = any ? std::max(piece.endPts, end) : end;
            any = true;
        }
        av_packet_unref(packet.get());
    }
    return any && piece.endPts > piece.firstPts;
}

// Whether the pictures of two pieces can follow each other in one stream without decoding.
bool sameVideoSetting(const AVCodecParameters* a, const AVCodecParameters* b)
{
    return a->codec_id == b->codec_id && a->width == b->width && a->height == b->height &&
           a->format == b->format && a->extradata_size == b->extradata_size &&
           (a->extradata_size == 0 ||
            std::memcmp(a->extradata, b->extradata, size_t(a->extradata_size)) == 0);
}

bool fitsJoin(const AVCodecParameters* parameters, QSize renderSize)
{
    return parameters->codec_id == AV_CODEC_ID_H264 && parameters->width == renderSize.width() &&
           parameters->height == renderSize.height();
}

// Encodes a piece again at the join's size and rate with the engine's one setting.
bool encodePieceForJoin(const PieceVideo& piece, const QString& outputPath, QSize renderSize,
                        bool keepSound, ExportCancellation* cancellation)
{
    const int64_t ms = int64_t(std::ceil(piece.seconds() * 1000 - 1e-6));
    ExportTimeline timeline;
    timeline.sourcePath = piece.path;
    timeline.includeAudio = keepSound;
    timeline.appendPlay(0, ms, 1.0, timelineTicksFromMs(ms));
    ExportVideoFormat format;
    format.renderSize = renderSize;
    format.framesPerSecond = kMontageFramesPerSecond;
    format.crf = kExportHighestQualityCrf;
    format.preset = QString::fromLatin1(kExportX264Preset);
    // The job shares the join's cancellation without owning it (the caller keeps it alive).
    const ExportCancellationPtr shared =
        cancellation ? ExportCancellationPtr(std::shared_ptr<void>(), cancellation) : nullptr;
    VideoExportJob job({timeline, outputPath, format}, shared);
    return job.run();
}

// The AAC encoder of the whole montage's sound, fed with interleaved float samples.
class MontageSoundEncoder {
public:
    bool open(AVFormatContext* output)
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec)
            return false;
        m_encoder.reset(avcodec_alloc_context3(codec));
        AVCodecContext* encoder = m_encoder.get();
        encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
        encoder->sample_rate = kSampleRate;
        av_channel_layout_default(&encoder->ch_layout, kChannels);
        encoder->bit_rate = 192000;
        encoder->time_base = {1, kSampleRate};
        if (output->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(encoder, codec, nullptr) < 0)
            return false;
        m_stream = avformat_new_stream(output, nullptr);
        if (!m_stream)
            return false;
        avcodec_parameters_from_context(m_stream->codecpar, encoder);
        m_stream->time_base = encoder->time_base;
        m_fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, kChannels, encoder->frame_size));
        m_frame = makeFrame();
        m_frame->format = encoder->sample_fmt;
        m_frame->sample_rate = kSampleRate;
        m_frame->nb_samples = encoder->frame_size;
        av_channel_layout_copy(&m_frame->ch_layout, &encoder->ch_layout);
        m_output = output;
        return m_fifo && av_frame_get_buffer(m_frame.get(), 0) >= 0;
    }

    int64_t samplesQueued() const { return m_queued; }

    bool append(const float* interleaved, int64_t count)
    {
        std::vector<float> left(static_cast<size_t>(count));
        std::vector<float> right(static_cast<size_t>(count));
        for (int64_t i = 0; i < count; ++i) {
            left[size_t(i)] = interleaved ? interleaved[2 * i] : 0.0f;
            right[size_t(i)] = interleaved ? interleaved[2 * i + 1] : 0.0f;
        }
        void* planes[] = {left.data(), right.data()};
        if (av_audio_fifo_write(m_fifo.get(), planes, int(count)) < count)
            return false;
        m_queued += count;
        return encode(false);
    }

    // Encodes what is queued up to a sample position (all at the end).
    bool encode(bool flush)
    {
        AVCodecContext* encoder = m_encoder.get();
        const int frameSize = encoder->frame_size;
        while (av_audio_fifo_size(m_fifo.get()) >= frameSize ||
               (flush && av_audio_fifo_size(m_fifo.get()) > 0)) {
            if (av_frame_make_writable(m_frame.get()) < 0)
                return false;
            const int count = std::min(frameSize, av_audio_fifo_size(m_fifo.get()));
            av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void**>(m_frame->data), count);
            for (int channel = 0; channel < kChannels; ++channel)
                std::fill_n(reinterpret_cast<float*>(m_frame->data[channel]) + count,
                            frameSize - count, 0.0f);
            m_frame->nb_samples = frameSize;
            m_frame->pts = m_encoded;
            m_encoded += count;
            if (!send(m_frame.get()))
                return false;
        }
        return !flush || send(nullptr);
    }

private:
    bool send(const AVFrame* frame)
    {
        if (avcodec_send_frame(m_encoder.get(), frame) < 0)
            return false;
        const PacketHandle packet = makePacket();
        for (;;) {
            const int received = avcodec_receive_packet(m_encoder.get(), packet.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return true;
            if (received < 0)
                return false;
            av_packet_rescale_ts(packet.get(), m_encoder->time_base, m_stream->time_base);
            packet->stream_index = m_stream->index;
            if (av_interleaved_write_frame(m_output, packet.get()) < 0)
                return false;
        }
    }

    AVFormatContext* m_output = nullptr;
    AVStream* m_stream = nullptr;
    CodecContextHandle m_encoder;
    AudioFifoHandle m_fifo;
    FrameHandle m_frame;
    int64_t m_queued = 0;
    int64_t m_encoded = 0;
};

// The sound of one piece at 48 kHz stereo, exactly sampleCount long: its own, else silence.
std::vector<float> pieceSound(const PieceVideo& piece, int64_t sampleCount)
{
    std::vector<float> samples(size_t(sampleCount) * kChannels, 0.0f);
    const int64_t ms = int64_t(std::ceil(double(sampleCount) * 1000 / kSampleRate));
    ExportTimeline timeline;
    timeline.sourcePath = piece.path;
    timeline.includeAudio = true;
    timeline.appendPlay(0, ms, 1.0, timelineTicksFromMs(ms));
    MediaError error;
    const std::unique_ptr<ExportAudioRenderer> renderer =
        ExportAudioRenderer::open(timeline, &error);
    if (!renderer)
        return samples;
    int64_t written = 0;
    renderer->render([&](const float* chunk, int count) {
        const int64_t take = std::min<int64_t>(count, sampleCount - written);
        if (take > 0)
            std::copy_n(chunk, size_t(take) * kChannels, samples.begin() + written * kChannels);
        written += std::max<int64_t>(take, 0);
        return true;
    });
    return samples;
}

// Writes the joined file piece by piece: open() with the first piece's picture setting, append()
// each piece after the one before, close() for the index. The file stays at its working path
// (removed unless closed) for the caller to move into place.
class MontageWriter {
public:
    MontageWriter(QString temporaryPath, bool keepSound, ExportCancellation* cancellation)
        : m_temporaryPath(std::move(temporaryPath)), m_keepSound(keepSound),
          m_cancellation(cancellation)
    {
    }

    ~MontageWriter()
    {
        m_output.reset();
        if (!m_closed)
            QFile::remove(m_temporaryPath);
    }

    bool open(const PieceVideo& first)
    {
        AVFormatContext* output = nullptr;
        if (avformat_alloc_output_context2(&output, nullptr, "mp4",
                                           QFile::encodeName(m_temporaryPath).constData()) < 0)
            return false;
        m_output.reset(output);
        m_video = avformat_new_stream(output, nullptr);
        if (!m_video || avcodec_parameters_copy(m_video->codecpar, first.stream->codecpar) < 0)
            return false;
        m_video->codecpar->codec_tag = 0;
        m_video->time_base = {1, 90000};
        m_video->avg_frame_rate = first.stream->avg_frame_rate;
        if (m_keepSound && !m_sound.open(output))
            return false;
        if (avio_open(&output->pb, QFile::encodeName(m_temporaryPath).constData(),
                      AVIO_FLAG_WRITE) < 0)
            return false;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "movflags", "+faststart", 0);
        const int header = avformat_write_header(output, &options);
        av_dict_free(&options);
        return header >= 0;
    }

    bool append(PieceVideo& piece)
    {
        if (!copyPiece(piece, m_cursorSeconds))
            return false;
        m_cursorSeconds += piece.seconds();
        return true;
    }

    bool close()
    {
        if (m_keepSound && !m_sound.encode(true))
            return false;
        if (av_write_trailer(m_output.get()) < 0)
            return false;
        m_output.reset();
        m_closed = !cancelledBy(m_cancellation);
        return m_closed;
    }

private:
    bool copyPiece(PieceVideo& piece, double startSeconds)
    {
        // Opened afresh rather than sought back: a seek to the start of a file whose pictures
        // are decoded out of order (its first decoding time lies before 0) lands on its second
        // key frame, ten seconds in, and the pictures before it were lost.
        if (!openPiece(piece))
            return false;
        AVFormatContext* input = piece.format.get();
        std::vector<float> sound;
        int64_t soundStart = 0;
        if (m_keepSound) {
            // Sample positions from the montage's start, so rounding never drifts.
            soundStart = rounded(startSeconds * kSampleRate);
            const int64_t soundEnd = rounded((startSeconds + piece.seconds()) * kSampleRate);
            sound = pieceSound(piece, soundEnd - soundStart);
        }
        int64_t soundDone = 0;
        const int64_t soundCount = int64_t(sound.size() / kChannels);
        const auto soundUntil = [&](double seconds) {
            const int64_t wanted =
                std::min(soundCount, rounded(seconds * kSampleRate) - soundStart);
            if (wanted <= soundDone)
                return true;
            const bool ok =
                m_sound.append(sound.data() + soundDone * kChannels, wanted - soundDone);
            soundDone = wanted;
            return ok;
        };

        const AVRational from = piece.stream->time_base;
        const int64_t offset =
            av_rescale_q(rounded(startSeconds * 90000), {1, 90000}, m_video->time_base);
        const PacketHandle packet = makePacket();
        while (av_read_frame(input, packet.get()) >= 0) {
            if (cancelledBy(m_cancellation)) {
                av_packet_unref(packet.get());
                return false;
            }
            if (packet->stream_index != piece.stream->index || packet->pts == AV_NOPTS_VALUE) {
                av_packet_unref(packet.get());
                continue;
            }
            const int64_t pts = packet->pts - piece.firstPts;
            const int64_t dts =
                (packet->dts == AV_NOPTS_VALUE ? packet->pts : packet->dts) - piece.firstPts;
            packet->pts = av_rescale_q(pts, from, m_video->time_base) + offset;
            packet->dts = av_rescale_q(dts, from, m_video->time_base) + offset;
            packet->duration = av_rescale_q(packet->duration, from, m_video->time_base);
            // Decoding order stays strictly increasing across the joins.
            if (m_lastDts != AV_NOPTS_VALUE && packet->dts <= m_lastDts)
                packet->dts = m_lastDts + 1;
            packet->pts = std::max(packet->pts, packet->dts);
            m_lastDts = packet->dts;
            packet->stream_index = m_video->index;
            packet->pos = -1;
            const double at = double(packet->dts) * av_q2d(m_video->time_base);
            if (m_keepSound && !soundUntil(at + kSoundLeadSeconds)) {
                av_packet_unref(packet.get());
                return false;
            }
            if (av_interleaved_write_frame(m_output.get(), packet.get()) < 0)
                return false;
        }
        return !m_keepSound || soundUntil(1e12);
    }

    QString m_temporaryPath;
    bool m_keepSound;
    ExportCancellation* m_cancellation;
    OutputFormatHandle m_output;
    AVStream* m_video = nullptr;
    MontageSoundEncoder m_sound;
    double m_cursorSeconds = 0;
    int64_t m_lastDts = AV_NOPTS_VALUE;
    bool m_closed = false;
};

} // namespace

namespace {

// The join of concatenateMontageFiles inside a working folder on the output's file system: the
// pieces encoded again and the joined file lie there until it is moved into place.
bool joinPieces(const ExportWorkFolder& work, const QStringList& pieces,
                const QString& outputPath, bool keepSound, QSize renderSize,
                ExportCancellation* cancellation)
{
    if (pieces.isEmpty() || cancelledBy(cancellation))
        return false;
    const QString joined = work.filePath(QStringLiteral("joined.mp4"));
    if (pieces.size() == 1) {
        QFile::remove(joined);
        return QFile::copy(pieces.first(), joined) && !cancelledBy(cancellation) &&
               moveIntoPlace(joined, outputPath);
    }
    renderSize = QSize(renderSize.width() & ~1, renderSize.height() & ~1);
    if (renderSize.width() < 2 || renderSize.height() < 2)
        return false;

    std::vector<PieceVideo> measured(size_t(pieces.size()));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (cancelledBy(cancellation) || !measurePiece(pieces[i], measured[size_t(i)]))
            return false;
    }
    // A reference setting: the first piece already fit for the join.
    const auto reference = std::find_if(measured.begin(), measured.end(), [&](const PieceVideo& p) {
        return fitsJoin(p.stream->codecpar, renderSize);
    });
    // Pieces that differ are encoded again; when even then they differ from the reference (it
    // came from another setting), every piece is.
    for (int round = 0; round < 2; ++round) {
        const AVCodecParameters* wanted =
            reference != measured.end() && round == 0 ? reference->stream->codecpar : nullptr;
        bool allSame = true;
        for (size_t i = 0; i < measured.size(); ++i) {
            const AVCodecParameters* parameters = measured[i].stream->codecpar;
            const bool fits = fitsJoin(parameters, renderSize) &&
                              (wanted ? sameVideoSetting(parameters, wanted)
                                      : sameVideoSetting(parameters, measured[0].stream->codecpar));
            allSame = allSame && fits;
        }
        if (allSame)
            break;
        for (size_t i = 0; i < measured.size(); ++i) {
            const AVCodecParameters* parameters = measured[i].stream->codecpar;
            if (wanted && fitsJoin(parameters, renderSize) && sameVideoSetting(parameters, wanted))
                continue;
            if (round == 1 && measured[i].path.startsWith(work.path()))
                continue;
            const QString encoded =
                work.filePath(QStringLiteral("piece-%1-%2.mp4").arg(i).arg(round));
            if (!encodePieceForJoin(measured[i], encoded, renderSize, keepSound, cancellation))
                return false;
            PieceVideo again;
            if (!measurePiece(encoded, again))
                return false;
            measured[i] = std::move(again);
        }
    }
    for (const PieceVideo& piece : measured) {
        if (!fitsJoin(piece.stream->codecpar, renderSize) ||
            !sameVideoSetting(piece.stream->codecpar, measured[0].stream->codecpar))
            return false;
    }
    if (cancelledBy(cancellation))
        return false;
    MontageWriter writer(joined, keepSound, cancellation);
    if (!writer.open(measured[0]))
        return false;
    for (PieceVideo& piece : measured) {
        if (!writer.append(piece))
            return false;
    }
    return writer.close() && moveIntoPlace(joined, outputPath);
}

std::unique_ptr<ExportWorkFolder> workFolderFor(const QString& outputPath)
{
    return ExportWorkFolder::create(QFileInfo(outputPath).absolutePath());
}

} // namespace

bool concatenateMontageFiles(const QStringList& pieces, const QString& outputPath, bool keepSound,
                             QSize renderSize, ExportCancellation* cancellation)
{
    if (pieces.isEmpty() || cancelledBy(cancellation))
        return false;
    const std::unique_ptr<ExportWorkFolder> work = workFolderFor(outputPath);
    return work && joinPieces(*work, pieces, outputPath, keepSound, renderSize, cancellation);
}

CopyJoinResult concatenateMatchingFiles(const QStringList& pieces, const QString& outputPath,
                                        bool keepSound, QSize renderSize,
                                        ExportCancellation* cancellation)
{
    if (cancelledBy(cancellation))
        return CopyJoinResult::failed;
    renderSize = QSize(renderSize.width() & ~1, renderSize.height() & ~1);
    if (pieces.size() < 2 || renderSize.width() < 2 || renderSize.height() < 2)
        return CopyJoinResult::notApplicable;
    std::vector<PieceVideo> measured(size_t(pieces.size()));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        PieceVideo& piece = measured[size_t(i)];
        if (!measurePiece(pieces[i], piece) || !fitsJoin(piece.stream->codecpar, renderSize) ||
            !sameVideoSetting(piece.stream->codecpar, measured[0].stream->codecpar))
            return cancelledBy(cancellation) ? CopyJoinResult::failed
                                             : CopyJoinResult::notApplicable;
    }
    const std::unique_ptr<ExportWorkFolder> work = workFolderFor(outputPath);
    if (!work)
        return CopyJoinResult::failed;
    const QString joined = work->filePath(QStringLiteral("joined.mp4"));
    MontageWriter writer(joined, keepSound, cancellation);
    if (!writer.open(measured[0]))
        return CopyJoinResult::failed;
    for (PieceVideo& piece : measured) {
        if (!writer.append(piece))
            return CopyJoinResult::failed;
    }
    return writer.close() && moveIntoPlace(joined, outputPath) ? CopyJoinResult::joined
                                                               : CopyJoinResult::failed;
}

bool concatenateMontage(const QStringList& pieces, const QString& outputPath, bool includeAudio,
                        QSize renderSize, ExportCancellation* cancellation)
{
    const auto stopped = [&] { return cancelledBy(cancellation); };
    if (stopped() || pieces.isEmpty())
        return false;
    const std::unique_ptr<ExportWorkFolder> work = workFolderFor(outputPath);
    if (!work)
        return false;
    if (joinPieces(*work, pieces, outputPath, includeAudio, renderSize, cancellation))
        return true;
    if (includeAudio && !stopped() &&
        joinPieces(*work, pieces, outputPath, false, renderSize, cancellation))
        return true;
    if (stopped() || !locateFFmpeg())
        return false;
    // The ffmpeg program writes into the working folder too, and only a whole file moves out.
    const QString joined = work->filePath(QStringLiteral("joined-ffmpeg.mp4"));
    const auto filtered = [&](bool sound) {
        return ffmpegConcatFiltered(pieces, joined, sound, renderSize.width(),
                                    renderSize.height(), cancellation) &&
               !stopped() && moveIntoPlace(joined, outputPath);
    };
    return filtered(includeAudio) || (includeAudio && !stopped() && filtered(false));
}

struct MontageJoinStream::Stream {
    Stream(const QString& destinationFolder, bool sound, QSize size, ExportCancellation* stopping)
        : work(ExportWorkFolder::create(destinationFolder)),
          renderSize(size.width() & ~1, size.height() & ~1), keepSound(sound),
          cancellation(stopping)
    {
        failed = !work || renderSize.width() < 2 || renderSize.height() < 2;
        if (work)
            writer = std::make_unique<MontageWriter>(work->filePath(QStringLiteral("joined.mp4")),
                                                     keepSound, cancellation);
        thread = std::thread([this] { joinHandedPieces(); });
    }

    ~Stream()
    {
        abandoned = true;
        waitForPieces();
        writer.reset(); // its file goes before its folder
    }

    void waitForPieces()
    {
        pieces.close();
        if (thread.joinable())
            thread.join();
    }

    bool stopped() const { return abandoned || cancelledBy(cancellation); }

    void joinHandedPieces()
    {
        while (std::optional<Handed> next = pieces.pop()) {
            if (failed || stopped()) {
                failed = true;
                continue;
            }
            if (next->slide && !reference)
                waiting << next->path;
            else
                failed = !joinPiece(next->path);
        }
        // Slides alone: the first of them gives the setting.
        for (const QString& slide : std::exchange(waiting, {}))
            failed = failed || stopped() || !joinPiece(slide);
    }

    // The piece measured, encoded again first when it does not fit the join.
    std::optional<PieceVideo> fitted(const QString& path)
    {
        PieceVideo piece;
        if (!measurePiece(path, piece))
            return std::nullopt;
        if (fits(piece))
            return piece;
        const QString encoded = work->filePath(QStringLiteral("piece-%1.mp4").arg(++encodedCount));
        PieceVideo again;
        if (!encodePieceForJoin(piece, encoded, renderSize, keepSound, cancellation) ||
            !measurePiece(encoded, again) || !fits(again))
            return std::nullopt;
        return again;
    }

    // The first piece joined gives the setting, and the slides held back go in before it.
    bool joinPiece(const QString& path)
    {
        std::optional<PieceVideo> piece = fitted(path);
        if (!piece)
            return false;
        ++handed;
        if (reference)
            return writer->append(*piece);
        if (!writer->open(*piece))
            return false;
        reference = std::move(piece); // its file stays open for its setting
        for (const QString& slide : std::exchange(waiting, {})) {
            std::optional<PieceVideo> held = fitted(slide);
            if (!held || !writer->append(*held))
                return false;
            ++handed;
        }
        return writer->append(*reference);
    }

    bool fits(const PieceVideo& piece) const
    {
        const AVCodecParameters* parameters = piece.stream->codecpar;
        return fitsJoin(parameters, renderSize) &&
               (!reference || sameVideoSetting(parameters, reference->stream->codecpar));
    }

    std::unique_ptr<ExportWorkFolder> work;
    QSize renderSize;
    bool keepSound;
    ExportCancellation* cancellation;
    std::unique_ptr<MontageWriter> writer;
    struct Handed {
        QString path;
        bool slide = false;
    };
    BoundedQueue<Handed> pieces{std::numeric_limits<size_t>::max()};
    QStringList waiting; // slides before the first clip
    std::atomic<bool> abandoned{false};
    // The stream thread's own while it runs; read once it has ended.
    bool failed = false;
    int handed = 0;
    int encodedCount = 0;
    std::optional<PieceVideo> reference;
    std::thread thread;
};

MontageJoinStream::MontageJoinStream(const QString& destinationFolder, bool keepSound,
                                     QSize renderSize, ExportCancellation* cancellation)
    : m_stream(std::make_unique<Stream>(destinationFolder, keepSound, renderSize, cancellation))
{
}

MontageJoinStream::~MontageJoinStream() = default;

void MontageJoinStream::append(const QString& piecePath, PieceKind kind)
{
    m_stream->pieces.push({piecePath, kind == PieceKind::slide});
}

bool MontageJoinStream::finish(const QString& outputPath)
{
    Stream& stream = *m_stream;
    stream.waitForPieces();
    if (stream.failed || stream.handed < 2 || stream.stopped())
        return false;
    const QString joined = stream.work->filePath(QStringLiteral("joined.mp4"));
    return stream.writer->close() && moveIntoPlace(joined, outputPath);
}

double creptMontageProgress(std::optional<double> current)
{
    if (!current)
        return 0.91;
    return std::min(0.98, *current + 0.01);
}
