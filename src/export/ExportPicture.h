#pragma once

#include "export/ExportTimeline.h"
#include "platform/media/FFmpegHandles.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

// The picture steps of an export, all in YUV 4:2:0 (the encoder's format): a decoded source frame
// turned upright, scaled and centred on black in the output frame, and overlays blended into
// their rectangles. Threading: an object is used by one thread at a time.

// A black YUV 4:2:0 frame (limited range) of the size; null when out of memory.
FrameHandle makeBlackFrame(QSize size);

// Places decoded frames of one source into output frames.
class ExportPictureFitter {
public:
    ExportPictureFitter(QSize renderSize, QSize uprightSize, int rotationDegrees);

    // The output frame for a decoded frame: a new reference to the decoded frame itself when it
    // is upright YUV 4:2:0 of the output size, else a new frame. Null on failure.
    FrameHandle fit(const AVFrame* decoded);
    QRect pictureRect() const { return m_rect; }

private:
    bool toPlanar(const AVFrame* decoded);
    bool rotate();
    bool scaleInto(const AVFrame* source, AVFrame* target);

    QSize m_renderSize;
    int m_rotationDegrees = 0;
    QRect m_rect; // even origin and size
    SwsContextHandle m_planarScaler;
    SwsContextHandle m_scaler;
    FrameHandle m_planar;  // the decoded frame as YUV 4:2:0, before turning
    FrameHandle m_rotated; // turned upright
    FrameHandle m_scaled;  // the picture at its rectangle's size
};

// An overlay image converted once to YUV with alpha at output pixels: luma and alpha at full
// resolution, chroma and its alpha per 2 x 2 block.
struct YuvaOverlay {
    QRect rect; // even origin and size, inside the frame
    std::vector<uint8_t> y, a, u, v, chromaA;

    bool isEmpty() const { return rect.isEmpty(); }
};

// Converts a premultiplied ARGB image placed at the position (clipped to the frame). The colour
// matrix follows the encoder's (BT.709 from 720 lines, else BT.601).
YuvaOverlay yuvaOverlayFromImage(const QImage& image, QPoint position, QSize frameSize);
// Blends the overlay into a writable YUV 4:2:0 frame, inside its rectangle only.
void blendOverlay(AVFrame* frame, const YuvaOverlay& overlay, double opacity);
