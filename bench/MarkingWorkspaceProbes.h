#pragma once

// What the marking workspace's benchmarks watch while an analysis opens: the application's
// deliveries from the event loop, the frames the viewer's surface shows and when the window put
// them on screen, the steps of the opening, and how far two frames differ.

#include "MarkingWorkspaceHarness.h"

#include "marking/MarkingPlayerSurfaceView.h"
#include "marking/MarkingView.h"
#include "marking/MarkingViewerPanel.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"
#include "platform/media/PlayerSurface.h"

#include <QApplication>
#include <QImage>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace markingbench {


// With QM_BENCH_BLOCKS set, the application names the events whose delivery from the event loop
// held the main thread longest while an analysis opens, with the processor time each took (apart
// from the wall time when the machine is busy), to see what to split; and every delivery of the
// longest turn: one turn of the loop delivers all window-system events, posted calls and timers
// that are due, so several short deliveries can make a long turn.
class ProbingApplication : public QApplication {
public:
    using QApplication::QApplication;

    struct Delivery {
        double ms = 0;
        double cpuMs = 0;
        QString what;
    };

    void startRecording()
    {
        m_recording = qEnvironmentVariableIsSet("QM_BENCH_BLOCKS");
        m_deliveries.clear();
        m_turn.clear();
        m_longestTurn.clear();
        m_longestTurnMs = 0;
    }
    // The loop turned after `ms`: what was delivered since made that turn.
    void endTurn(double ms)
    {
        if (ms > m_longestTurnMs) {
            m_longestTurnMs = ms;
            m_longestTurn = m_turn;
        }
        m_turn.clear();
    }
    void stopRecording()
    {
        if (!m_recording)
            return;
        m_recording = false;
        std::sort(m_deliveries.begin(), m_deliveries.end(),
                  [](const Delivery& a, const Delivery& b) { return a.ms > b.ms; });
        for (qsizetype i = 0; i < std::min<qsizetype>(m_deliveries.size(), 5); ++i)
            std::fprintf(stderr, "  %7.1f ms (%5.1f ms processor) in %s\n", m_deliveries[i].ms,
                         m_deliveries[i].cpuMs, qPrintable(m_deliveries[i].what));
        std::fprintf(stderr, "  longest turn %.1f ms:\n", m_longestTurnMs);
        for (const Delivery& delivery : std::as_const(m_longestTurn))
            std::fprintf(stderr, "    %6.1f ms (%5.1f ms processor) in %s\n", delivery.ms,
                         delivery.cpuMs, qPrintable(delivery.what));
        std::fprintf(stderr, "--\n");
    }

    // Called when a delivery from the event loop in which `surface` painted has returned: the
    // window's backing store, with the surface's picture, has been put on screen by then.
    void watchSurfacePaints(QObject* surface, std::function<void()> flushed)
    {
        m_watchedSurface = surface;
        m_surfaceFlushed = std::move(flushed);
        m_surfacePainted = false;
    }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_watchedSurface && receiver == m_watchedSurface && event->type() == QEvent::Paint)
            m_surfacePainted = true;
        if (m_depth == 0 && m_watchedSurface) {
            const bool result = notifyProbed(receiver, event);
            if (m_surfacePainted) {
                m_surfacePainted = false;
                if (m_surfaceFlushed)
                    m_surfaceFlushed();
            }
            return result;
        }
        return notifyProbed(receiver, event);
    }

private:
    bool notifyProbed(QObject* receiver, QEvent* event)
    {
        if (!m_recording || m_depth > 0) {
            ++m_depth;
            const bool result = QApplication::notify(receiver, event);
            --m_depth;
            return result;
        }
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = threadCpuMs();
        const QString what = QStringLiteral("%1 (%2) event %3")
                                 .arg(QString::fromLatin1(receiver->metaObject()->className()),
                                      receiver->objectName())
                                 .arg(int(event->type()));
        ++m_depth;
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        const Delivery delivery{ms, threadCpuMs() - cpuBefore, what};
        if (ms > 20)
            m_deliveries.append(delivery);
        if (ms > 1)
            m_turn.append(delivery);
        return result;
    }

    bool m_recording = false;
    int m_depth = 0;
    QPointer<QObject> m_watchedSurface;
    std::function<void()> m_surfaceFlushed;
    bool m_surfacePainted = false;
    QList<Delivery> m_deliveries;
    QList<Delivery> m_turn;
    QList<Delivery> m_longestTurn;
    double m_longestTurnMs = 0;
};

inline ProbingApplication* g_probing = nullptr;

inline void watchSurfacePaints(QObject* surface, std::function<void()> flushed)
{
    g_probing->watchSurfacePaints(surface, std::move(flushed));
}

// Frames shown on the viewer's surface while an analysis opens: as the surface paints them, and
// as the window puts them on screen (the surface's paint flushed with the window's backing store).
struct SurfaceWatch {
    QElapsedTimer* clock = nullptr;
    double firstFrameMs = -1;
    QImage firstFrame;
    QMetaObject::Connection connection;
    QPointer<PlayerSurface> surface;
    // Each frame the window showed, small, with when it went on screen.
    QList<QPair<double, QImage>> shown;

    void attach()
    {
        auto* marking = workspace().markingView();
        if (!marking || surface)
            return;
        MarkingPlayerSurfaceView* view = marking->viewerPanel()->surfaceView();
        PlayerSurface* found = view ? view->findChild<PlayerSurface*>() : nullptr;
        if (!found)
            return;
        surface = found;
        connection = QObject::connect(found, &PlayerSurface::frameSwapped, [this] {
            MediaPlayer* player = surface ? surface->player() : nullptr;
            MpvRenderHost* host = player ? player->renderHost() : nullptr;
            if (firstFrameMs >= 0 || !host || !host->hasFrame())
                return;
            firstFrameMs = double(clock->nsecsElapsed()) / 1e6;
            firstFrame = host->frameImage();
        });
        watchSurfacePaints(found, [this] {
            MediaPlayer* player = surface ? surface->player() : nullptr;
            MpvRenderHost* host = player ? player->renderHost() : nullptr;
            if (!host || !host->hasFrame())
                return;
            shown.append({double(clock->nsecsElapsed()) / 1e6, host->frameImage().scaled(64, 36)});
        });
    }
    // When the window first showed a frame like `frame`, or -1.
    double shownMs(const QImage& frame, const std::function<double(const QImage&, const QImage&)>&
                                            difference) const
    {
        for (const auto& [ms, image] : shown) {
            if (difference(image, frame) < 2.0)
                return ms;
        }
        return -1;
    }
    ~SurfaceWatch()
    {
        QObject::disconnect(connection);
        watchSurfacePaints(nullptr, {});
    }
};

// With QM_BENCH_PHASES set, when each step of an opening was first seen from the event loop: the
// marking screen up, the player made, the surface found, the video ready, the first frame drawn.
struct OpeningPhases {
    SurfaceWatch* watch = nullptr;
    QList<QPair<QString, double>> seen;

    void mark(const QString& what, bool reached, const QElapsedTimer& clock)
    {
        if (!reached)
            return;
        for (const auto& step : std::as_const(seen))
            if (step.first == what)
                return;
        seen.append({what, double(clock.nsecsElapsed()) / 1e6});
    }
    void observe(const QElapsedTimer& clock)
    {
        if (!qEnvironmentVariableIsSet("QM_BENCH_PHASES"))
            return;
        const auto& player = store().player();
        mark(QStringLiteral("marking screen"),
             controller().currentScreen() == ContentScreen::marking, clock);
        mark(QStringLiteral("player"), bool(player), clock);
        mark(QStringLiteral("surface"), bool(watch->surface), clock);
        mark(QStringLiteral("ready"),
             player && player->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay,
             clock);
        MediaPlayer* media = watch->surface ? watch->surface->player() : nullptr;
        mark(QStringLiteral("frame drawn"),
             media && media->renderHost() && media->renderHost()->hasFrame(), clock);
        mark(QStringLiteral("resume frame wait over"),
             player && !store().isAwaitingResumeFrame(), clock);
    }
    void print() const
    {
        if (seen.isEmpty())
            return;
        QString line;
        for (const auto& step : seen)
            line += QStringLiteral("%1 %2 ms; ").arg(step.first).arg(step.second, 0, 'f', 0);
        std::fprintf(stderr, "    %s\n", qPrintable(line));
    }
};

// Mean absolute difference of two frames scaled to 64 × 36 grey pictures, 0 to 255.
inline double frameDifference(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull())
        return 255;
    const QImage x = a.scaled(64, 36).convertToFormat(QImage::Format_Grayscale8);
    const QImage y = b.scaled(64, 36).convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int row = 0; row < 36; ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int column = 0; column < 64; ++column)
            sum += std::abs(int(p[column]) - int(q[column]));
    }
    return sum / (64 * 36);
}

} // namespace markingbench
