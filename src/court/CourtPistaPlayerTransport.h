#pragma once

#include <QUuid>

#include <array>
#include <optional>

class AppState;

// Transport of the court panels on the store's player: shuttle forwards and backwards through
// 1, 2, 3, 4, 5, 10 and 15×, play and pause, and exact single-frame steps. The caller keeps the
// speed mode and hands it to every operation, which updates it. Without a player in the store
// nothing happens and the mode stays as it was. Main thread only.
class CourtPistaPlayerTransport {
public:
    struct SpeedMode {
        enum class Kind { normal, forward, reverse };
        Kind kind = Kind::normal;
        int level = 0; // 0...6, an index of the rate table

        static SpeedMode normal() { return {}; }
        static SpeedMode forward(int level) { return {Kind::forward, level}; }
        static SpeedMode reverse(int level) { return {Kind::reverse, level}; }
        bool operator==(const SpeedMode& other) const
        {
            return kind == other.kind && (kind == Kind::normal || level == other.level);
        }
    };

    static constexpr std::array<float, 7> rates{1, 2, 3, 4, 5, 10, 15};

    static void togglePlayPause(AppState& store, SpeedMode& mode);
    static void shuttleForward(AppState& store, SpeedMode& mode);
    static void shuttleReverse(AppState& store, SpeedMode& mode);
    static void applyReverseSpeed(AppState& store, int level, SpeedMode& mode);
    static void stepBackwardFrame(AppState& store, const std::optional<QUuid>& mediaId,
                                  SpeedMode& mode);
    static void stepForwardFrame(AppState& store, const std::optional<QUuid>& mediaId,
                                 SpeedMode& mode);

    // The frame rate of the video with `mediaId` (the store's current video without one) as its
    // media records it, else as the store's player read it from the file.
    static std::optional<double> frameRate(const AppState& store,
                                           const std::optional<QUuid>& mediaId);

private:
    static void stepFrame(AppState& store, const std::optional<QUuid>& mediaId, SpeedMode& mode,
                          int direction);
};
