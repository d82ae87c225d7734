#pragma once

#include <QImage>

#include <atomic>
#include <functional>

class VideoWriter;

// Writes one still picture `count` times through an open writer, stopping when `cancel` is set
// (the writer then removes its temporary file and reports the cancellation). The picture is at
// the writer's size and opaque, converted to the encoder's format once. Encoding thread.
bool appendRepeatedSlideFrame(VideoWriter& writer, const QImage& picture, int count,
                              const std::atomic<bool>* cancel,
                              const std::function<void(int framesWritten)>& progress);
