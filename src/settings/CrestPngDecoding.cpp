#include "settings/CrestPngDecoding.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The inflater hands rows over in steps of this many bytes.
constexpr qint64 kInflateStepBytes = 256 * 1024;

quint32 bigEndian32(const unsigned char* bytes)
{
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) |
           quint32(bytes[3]);
}

struct PlainPng {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::pair<const unsigned char*, uInt>> imageData;
};

std::optional<PlainPng> readPlainPng(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    PlainPng png;
    bool header = false;
    bool imageDataEnded = false;
    size_t at = sizeof kSignature;
    while (true) {
        if (size - at < 12)
            return std::nullopt;
        const quint32 length = bigEndian32(data + at);
        if (length > 0x7fffffffu || length > size - at - 12)
            return std::nullopt;
        const unsigned char* type = data + at + 4;
        const unsigned char* body = type + 4;
        if (crc32(crc32(0, nullptr, 0), type, length + 4) != bigEndian32(body + length))
            return std::nullopt;
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        at += size_t(length) + 12;
        if (!header) {
            // Depth 8, RGB (2) or RGBA (6), deflate, adaptive filters, no interlacing.
            if (name != "IHDR" || length != 13 || body[8] != 8 || (body[9] != 2 && body[9] != 6) ||
                body[10] != 0 || body[11] != 0 || body[12] != 0)
                return std::nullopt;
            const quint32 width = bigEndian32(body);
            const quint32 height = bigEndian32(body + 4);
            if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
                return std::nullopt;
            png.width = int(width);
            png.height = int(height);
            png.channels = body[9] == 6 ? 4 : 3;
            header = true;
        } else if (name == "IDAT") {
            if (imageDataEnded)
                return std::nullopt;
            png.imageData.emplace_back(body, uInt(length));
        } else {
            imageDataEnded = !png.imageData.empty();
            if (name == "IEND")
                break;
            // A colour key makes pixels transparent, and any other critical chunk changes the
            // picture in ways this reader does not follow.
            if (name == "tRNS" || (!(type[0] & 0x20) && name != "PLTE"))
                return std::nullopt;
        }
    }
    if (png.imageData.empty())
        return std::nullopt;
    return png;
}

int paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// Undoes the row's filter in place; the row above is already unfiltered (none for the first).
bool unfilterRow(unsigned char* row, const unsigned char* above, qint64 length, int step)
{
    const unsigned char filter = row[0];
    unsigned char* pixels = row + 1;
    const unsigned char* up = above ? above + 1 : nullptr;
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (qint64 i = step; i < length; ++i)
            pixels[i] = (unsigned char)(pixels[i] + pixels[i - step]);
        return true;
    case 2:
        if (up) {
            for (qint64 i = 0; i < length; ++i)
                pixels[i] = (unsigned char)(pixels[i] + up[i]);
        }
        return true;
    case 3:
        for (qint64 i = 0; i < length; ++i) {
            const int left = i >= step ? pixels[i - step] : 0;
            const int above_ = up ? up[i] : 0;
            pixels[i] = (unsigned char)(pixels[i] + ((left + above_) >> 1));
        }
        return true;
    case 4:
        for (qint64 i = 0; i < length; ++i) {
            const int left = i >= step ? pixels[i - step] : 0;
            const int above_ = up ? up[i] : 0;
            const int upLeft = up && i >= step ? up[i - step] : 0;
            pixels[i] = (unsigned char)(pixels[i] + paeth(left, above_, upLeft));
        }
        return true;
    default:
        return false;
    }
}

void convertRow(const unsigned char* pixels, int width, int channels, QRgb* line)
{
    if (channels == 4) {
        for (int x = 0; x < width; ++x, pixels += 4)
            line[x] = qRgba(pixels[0], pixels[1], pixels[2], pixels[3]);
    } else {
        for (int x = 0; x < width; ++x, pixels += 3)
            line[x] = qRgb(pixels[0], pixels[1], pixels[2]);
    }
}

// Inflates the image data into `raw`, publishing how many bytes are ready; the stream must end
// with the picture.
class Inflater {
public:
    Inflater(const PlainPng& png, unsigned char* raw, qint64 rawBytes)
        : m_png(png), m_raw(raw), m_rawBytes(rawBytes)
    {
    }

    void run()
    {
        const bool whole = inflateAll();
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
            m_failed = !whole;
        }
        m_ready.notify_all();
    }

    void cancel() { m_cancelled.store(true); }

    // Waits until more than `have` bytes are ready or the inflater ended; gives what is ready.
    qint64 waitBeyond(qint64 have)
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [&] { return m_produced > have || m_finished; });
        return m_produced;
    }

    bool succeeded()
    {
        std::lock_guard lock(m_mutex);
        return m_finished && !m_failed;
    }

private:
    bool inflateAll()
    {
        // Each chunk's checksum already vouches for the data, so the stream's own is not summed
        // again: its two-byte header is read here and the rest inflated raw.
        size_t chunk = 0;
        uInt offset = 0;
        unsigned char head[2];
        for (unsigned char& byte : head) {
            while (chunk < m_png.imageData.size() && offset == m_png.imageData[chunk].second) {
                ++chunk;
                offset = 0;
            }
            if (chunk == m_png.imageData.size())
                return false;
            byte = m_png.imageData[chunk].first[offset++];
        }
        if ((head[0] & 0x0f) != 8 || (head[0] >> 4) > 7 || (head[1] & 0x20) != 0 ||
            ((head[0] << 8) | head[1]) % 31 != 0)
            return false;
        z_stream stream{};
        if (inflateInit2(&stream, -15) != Z_OK)
            return false;
        stream.next_in = const_cast<Bytef*>(m_png.imageData[chunk].first + offset);
        stream.avail_in = m_png.imageData[chunk].second - offset;
        ++chunk;
        qint64 produced = 0;
        int status = Z_OK;
        while (produced < m_rawBytes && !m_cancelled.load()) {
            if (stream.avail_in == 0) {
                if (chunk == m_png.imageData.size())
                    break;
                stream.next_in = const_cast<Bytef*>(m_png.imageData[chunk].first);
                stream.avail_in = m_png.imageData[chunk].second;
                ++chunk;
                continue;
            }
            const uInt room = uInt(std::min(m_rawBytes - produced, kInflateStepBytes));
            stream.next_out = m_raw + produced;
            stream.avail_out = room;
            status = inflate(&stream, Z_NO_FLUSH);
            const uInt written = room - stream.avail_out;
            produced += written;
            if (written > 0) {
                {
                    std::lock_guard lock(m_mutex);
                    m_produced = produced;
                }
                m_ready.notify_all();
            }
            if (status != Z_OK)
                break;
        }
        // The stream must end right after the picture.
        bool whole = produced == m_rawBytes && !m_cancelled.load();
        if (whole && status != Z_STREAM_END) {
            unsigned char spare = 0;
            do {
                if (stream.avail_in == 0 && chunk < m_png.imageData.size()) {
                    stream.next_in = const_cast<Bytef*>(m_png.imageData[chunk].first);
                    stream.avail_in = m_png.imageData[chunk].second;
                    ++chunk;
                }
                stream.next_out = &spare;
                stream.avail_out = 1;
                status = inflate(&stream, Z_NO_FLUSH);
            } while (status == Z_OK && stream.avail_out == 1 &&
                     (stream.avail_in > 0 || chunk < m_png.imageData.size()));
            whole = status == Z_STREAM_END;
        }
        inflateEnd(&stream);
        return whole;
    }

    const PlainPng& m_png;
    unsigned char* m_raw;
    const qint64 m_rawBytes;
    std::atomic<bool> m_cancelled{false};
    std::mutex m_mutex;
    std::condition_variable m_ready;
    qint64 m_produced = 0;
    bool m_finished = false;
    bool m_failed = false;
};

} // namespace

std::optional<QImage> decodePlainPngPipelined(const QByteArray& bytes, qint64 minimumPixels,
                                              qint64 maximumImageBytes)
{
    const std::optional<PlainPng> png = readPlainPng(bytes);
    const qint64 pixels = png ? qint64(png->width) * png->height : 0;
    if (!png || pixels < minimumPixels || pixels * 4 > maximumImageBytes)
        return std::nullopt;
    const qint64 pixelBytes = qint64(png->width) * png->channels;
    const qint64 rowBytes = pixelBytes + 1;
    const qint64 rawBytes = rowBytes * png->height;
    std::unique_ptr<unsigned char[]> raw(new (std::nothrow) unsigned char[size_t(rawBytes)]);
    if (!raw)
        return std::nullopt;
    QImage image(png->width, png->height,
                 png->channels == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;

    Inflater inflater(*png, raw.get(), rawBytes);
    std::thread worker([&inflater] { inflater.run(); });
    bool filtered = true;
    qint64 ready = 0;
    for (int y = 0; y < png->height && filtered; ++y) {
        const qint64 rowEnd = (y + 1) * rowBytes;
        while (ready < rowEnd) {
            const qint64 now = inflater.waitBeyond(ready);
            if (now == ready)
                break; // ended short
            ready = now;
        }
        if (ready < rowEnd)
            break;
        unsigned char* row = raw.get() + y * rowBytes;
        filtered = unfilterRow(row, y > 0 ? row - rowBytes : nullptr, pixelBytes, png->channels);
        if (filtered)
            convertRow(row + 1, png->width, png->channels,
                       reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    if (!filtered)
        inflater.cancel();
    worker.join();
    if (!filtered || !inflater.succeeded())
        return std::nullopt;
    return image;
}
