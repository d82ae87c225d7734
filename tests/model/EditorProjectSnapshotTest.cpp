#include "model/EditorProjectSnapshot.h"

#include "ModelTestSupport.h"

#include <cmath>

using Kind = DecodingError::Kind;

namespace {

std::string clipJson(const std::string& extra = {})
{
    return std::string(R"({"id":")") + kIdA + R"(","mediaId":")" + kIdB +
           R"(","tInMs":5000,"tOutMs":1000,"positionMs":-20,"speed":1.5)" + extra + "}";
}

std::string projectJson(const std::string& videoTracks = "[]")
{
    return std::string(R"({"id":")") + kIdC +
           R"(","name":"Montaje","createdAt":1,"updatedAt":2.5,"videoTracks":)" + videoTracks +
           R"(,"audioTracks":[],"textTracks":[]})";
}

std::string trackJson(const char* kind, const std::string& clips = "[]")
{
    return std::string(R"({"id":")") + kIdB + R"(","kind":")" + kind + R"(","clips":)" + clips +
           "}";
}

} // namespace

TEST(EditorProjectSnapshot, EmptyProjectRoundTripsWithSevenKeys)
{
    const auto project = EditorProjectSnapshot::fromJson(json(projectJson()));
    const Json written = project.toJson();
    EXPECT_EQ(keysOf(written),
              (std::vector<std::string>{"id", "name", "createdAt", "updatedAt", "videoTracks",
                                        "audioTracks", "textTracks"}));
    EXPECT_EQ(written, json(projectJson()));
}

TEST(EditorProjectSnapshot, ValuesAreKeptAsRead)
{
    const auto project = EditorProjectSnapshot::fromJson(
        json(projectJson("[" +
                         trackJson("text", "[" +
                                               clipJson(R"(,"sourceMarkId":null,"sourceListId":")" +
                                                        std::string(kIdC) + "\"") +
                                               "]") +
                         "]")));
    const EditorTrack& track = project.videoTracks[0];
    EXPECT_EQ(track.kind, EditorTrackKind::text);
    const EditorClip& clip = track.clips[0];
    EXPECT_FALSE(clip.sourceMarkId);
    EXPECT_EQ(clip.sourceListId, uuid(kIdC));
    EXPECT_EQ(clip.tOutMs, 1000);
    EXPECT_EQ(keysOf(clip.toJson()),
              (std::vector<std::string>{"id", "mediaId", "sourceListId", "tInMs", "tOutMs",
                                        "positionMs", "speed"}));
    EXPECT_EQ(throughText(project).toJson(), project.toJson());
}

TEST(EditorProjectSnapshot, BadTracksAndClipsFailTheProject)
{
    struct Row {
        std::string tracks;
        Kind kind;
        const char* path;
    };
    Json noSpeed = json(clipJson());
    noSpeed.erase("speed");
    const Row rows[] = {
        {"[" + trackJson("subtitle") + "]", Kind::dataCorrupted, "videoTracks[0].kind"},
        {"[" + trackJson("video", "[" + noSpeed.dump() + "]") + "]", Kind::keyNotFound,
         "videoTracks[0].clips[0].speed"},
        {"[" + trackJson("video", "[" + clipJson(R"(,"speed":"1")") + "]") + "]",
         Kind::typeMismatch, "videoTracks[0].clips[0].speed"},
        {"[" + trackJson("video", "[" + clipJson(R"(,"sourceMarkId":"x")") + "]") + "]",
         Kind::dataCorrupted, "videoTracks[0].clips[0].sourceMarkId"},
    };
    for (const Row& row : rows) {
        const auto failure = decodeFailure<EditorProjectSnapshot>(json(projectJson(row.tracks)));
        EXPECT_EQ(failure.kind, row.kind) << row.tracks;
        EXPECT_EQ(failure.path, QString::fromLatin1(row.path)) << row.tracks;
    }
}

TEST(EditorProjectSnapshot, NonFiniteSpeedFailsWriting)
{
    auto project = EditorProjectSnapshot::fromJson(
        json(projectJson("[" + trackJson("video", "[" + clipJson() + "]") + "]")));
    project.videoTracks[0].clips[0].speed = std::nan("");
    EXPECT_THROW(project.toJson(), EncodingError);
    project.videoTracks[0].clips[0].speed = INFINITY;
    EXPECT_THROW(project.toJson(), EncodingError);
}
