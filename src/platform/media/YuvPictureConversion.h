#pragma once

#include "platform/media/FFmpegHandles.h"

#include <QColor>
#include <QImage>
#include <QSize>

// A picture as the H.264 encoder takes it: fitted inside `size` (aspect kept, centred on
// `background`) and converted to YUV 4:2:0, BT.709 from 720 lines up and BT.601 below, the way
// VideoWriter::appendFrame() encodes every picture. Any thread.

// Into `target`, a writable YUV 4:2:0 frame of `size`; `scaler` keeps the conversion between
// calls. False when the picture cannot be converted.
bool convertPictureToYuvFrame(const QImage& picture, QSize size, const QColor& background,
                              SwsContextHandle& scaler, AVFrame* target);

// A new frame of `size` holding the picture, for a caller that hands one picture to
// VideoWriter::appendVideoFrame() many times; null when it cannot be converted.
FrameHandle yuvFrameOfPicture(const QImage& picture, QSize size, const QColor& background);
