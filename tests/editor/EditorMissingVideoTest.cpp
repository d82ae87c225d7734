#include "EditorRealPlayerFixture.h"

#include "platform/Localization.h"
#include "support/RealDisplay.h"
#include "support/ShownFrames.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>

// Clips whose video file was renamed on disk, or is there but no longer opens (cut short,
// overwritten with junk, replaced by a text file), over real players as the screen makes them:
// before the project is opened, after it was opened, or while a clip of that file is shown. A
// click on such a clip changes nothing, play and steps pass over it to the clips that can be
// shown, and the transport shows playing only while the time moves. Once the file is back or
// mended its clips show.

using namespace editor_real_player;

namespace {

enum class Gone { beforeOpening, afterOpening, whileItsClipIsShown };
// How the file goes: renamed, or broken where it is.
enum class Breakage { renamed, cutShort, overwrittenWithJunk, replacedByText };

class EditorMissingVideo : public EditorTransportRealPlayer {
protected:
    explicit EditorMissingVideo(bool drawsPictures = false)
        : EditorTransportRealPlayer(drawsPictures), drawsPictures(drawsPictures)
    {
    }
    // The screen goes first: its player's going is told to the recording.
    ~EditorMissingVideo() override { window.reset(); }

    // A copy of a counter video in the test's own folder, so that it may be renamed.
    Media copyOf(const TestVideoSpec& spec, const QString& name)
    {
        const QString source = TestVideos::path(spec);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(QFile::copy(source, path)) << path.toStdString();
        Media media = mediaOf(spec);
        media.videoFilename = name;
        media.videoPath = QUrl::fromLocalFile(path);
        return add(media);
    }
    // A1, B, A2, A3 one after the other, a second each: the A's of the match (25 fps; frames 25
    // to 49, 100 to 124, 150 to 174), B of another file (30 fps; frames 60 to 89). The match's
    // file is renamed, or the other.
    void makeProject(bool matchGoes, Gone gone, Breakage how)
    {
        breakage = how;
        media_.clear();
        match = copyOf({320, 240, 25, 10.0}, QStringLiteral("match-%1.mp4").arg(++made));
        other = copyOf({320, 240, 30, 6.0}, QStringLiteral("other-%1.mp4").arg(made));
        a1 = editorTestClip(match, 0, 1000, 2000);
        b = editorTestClip(other, 1000, 2000, 3000);
        a2 = editorTestClip(match, 2000, 4000, 5000);
        a3 = editorTestClip(match, 3000, 6000, 7000);
        goneFile = (matchGoes ? match : other).videoPath->toLocalFile();
        clips = {a1, b, a2, a3};
        kept.clear();
        for (const EditorClip& clip : clips)
            if (clip.mediaId != (matchGoes ? match : other).id)
                kept.append(clip);
        if (gone == Gone::beforeOpening)
            breakTheFile();
        showClips(clips);
        if (HasFatalFailure() || gone == Gone::beforeOpening)
            return;
        const EditorClip first =
            gone == Gone::whileItsClipIsShown ? goneClips().first() : kept.first();
        editor().seekTimeline(first.positionMs + 200);
        ASSERT_TRUE(pausedOn(first)) << trace();
        breakTheFile();
    }
    void breakTheFile()
    {
        if (breakage == Breakage::renamed) {
            ASSERT_TRUE(QFile::rename(goneFile, goneFile + ".moved"));
            return;
        }
        QFile file(goneFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << goneFile.toStdString();
        original = file.readAll();
        ASSERT_FALSE(original.isEmpty());
        file.seek(0);
        switch (breakage) {
        case Breakage::cutShort: // as a copy stopped half way
            ASSERT_TRUE(file.resize(original.size() / 2));
            break;
        case Breakage::overwrittenWithJunk: {
            QByteArray junk(original.size(), '\0');
            for (qsizetype i = 0; i < junk.size(); ++i)
                junk[i] = char((i * 7919 + 13) % 251);
            ASSERT_EQ(file.write(junk), junk.size());
            break;
        }
        case Breakage::replacedByText:
            file.close();
            ASSERT_TRUE(QFile::remove(goneFile));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("Notas del partido: 3 tiempos muertos.\n");
            break;
        case Breakage::renamed:
            break;
        }
    }
    // The file put back, or its bytes mended where it is.
    void bringTheFileBack()
    {
        if (breakage == Breakage::renamed) {
            ASSERT_TRUE(QFile::rename(goneFile + ".moved", goneFile));
            return;
        }
        QFile file(goneFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(original), original.size());
    }
    QList<EditorClip> goneClips() const
    {
        QList<EditorClip> gone;
        for (const EditorClip& clip : clips)
            if (!isKept(clip))
                gone.append(clip);
        return gone;
    }
    bool isKept(const EditorClip& clip) const
    {
        return std::any_of(kept.begin(), kept.end(),
                           [&](const EditorClip& k) { return k.id == clip.id; });
    }
    std::optional<QUuid> selectedId() const
    {
        const std::optional<EditorClip>& clip = editor().selectedEditorClip();
        return clip ? std::optional(clip->id) : std::nullopt;
    }
    bool isSelected(const EditorClip& clip) const
    {
        return editor().selectedEditorClip() && editor().selectedEditorClip()->id == clip.id;
    }
    // The play button reads play, not pause.
    bool buttonShowsPlay() const
    {
        return button("editorPlay")->toolTip() ==
               localizedAppString(QStringLiteral("editor.reproducir.k.espacio"));
    }
    // Nothing plays, nor says it does, and the picture, the clip and the time stay, for a while.
    bool restsAsItWas()
    {
        const std::optional<QUuid> clip = selectedId();
        const int frame = frameShown();
        const double time = editor().currentTime();
        return waitUntilSteady(
            [&] {
                return !editor().isPlaying() && editor().previewPlayer()->rate() == 0 &&
                       buttonShowsPlay() && selectedId() == clip && frameShown() == frame &&
                       editor().currentTime() == time;
            },
            20000, 300);
    }
    // Paused on the clip's last frame with the time at its out point, the button reading play.
    bool restsAtTheEndOf(const EditorClip& clip)
    {
        return waitUntilSteady(
            [&] {
                return !editor().isPlaying() && editor().previewPlayer()->rate() == 0 &&
                       buttonShowsPlay() && isSelected(clip) && frameShown() == lastFrame(clip) &&
                       editor().currentTime() == double(clipEndMs(clip));
            },
            20000, 300);
    }
    // Paused on the frame of the clip, wherever within the frame the time lies.
    bool restsOn(const EditorClip& clip, int frame)
    {
        return waitUntilSteady(
            [&] {
                return !editor().isPlaying() && editor().previewPlayer()->rate() == 0 &&
                       isSelected(clip) && frameShown() == frame;
            },
            20000, 80);
    }
    // After a click on a clip that can be shown: paused on it, its first frames shown.
    bool showsAfterAClick(const EditorClip& clip)
    {
        if (!waitFor([&] { return isSelected(clip) && frameShown() >= firstFrame(clip); }))
            return false;
        if (editor().isPlaying())
            press(Qt::Key_K);
        return pausedOn(clip);
    }

    // A click on each clip, in timeline order.
    void clickEveryClip()
    {
        for (const EditorClip& clip : clips) {
            SCOPED_TRACE(testing::Message() << "a click on " << name(clip));
            if (isKept(clip)) {
                clickBlock(clip);
                ASSERT_TRUE(showsAfterAClick(clip)) << trace();
                continue;
            }
            clickBlock(clip);
            ASSERT_TRUE(restsAsItWas()) << trace();
        }
    }
    // From the start of the bar, play through: the clips that can be shown one after the other,
    // the others never selected, resting on the last one's last frame.
    void playThrough()
    {
        dragBarTo(0);
        ASSERT_TRUE(pausedOn(kept.first(), firstFrame(kept.first()))) << trace();
        QList<QUuid> selected;
        const QMetaObject::Connection follow =
            QObject::connect(&editor(), &EditorView::selectionChanged, &editor(), [&] {
                if (editor().selectedEditorClip() &&
                    (selected.isEmpty() || selected.last() != editor().selectedEditorClip()->id))
                    selected.append(editor().selectedEditorClip()->id);
            });
        std::unique_ptr<ShownFrames> shown;
        QMetaObject::Connection recordNext;
        if (drawsPictures) {
            shown = std::make_unique<ShownFrames>(editor().previewPlayer()->mediaPlayer());
            recordNext =
                QObject::connect(&editor(), &EditorView::previewPlayerChanged, &editor(), [&] {
                    AppStatePlayer* now = editor().previewPlayer();
                    shown->follow(now ? now->mediaPlayer() : nullptr);
                });
        }
        press(Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] {
            return editor().isPlaying() && editor().currentTime() > kept.first().positionMs + 200;
        })) << trace();
        const bool ended = restsAtTheEndOf(kept.last());
        QObject::disconnect(follow);
        QObject::disconnect(recordNext);
        ASSERT_TRUE(ended) << trace();
        if (shown) {
            // The clips' frames lie apart in their files: any other picture stood for a clip.
            for (const int frame : shown->frames()) {
                EXPECT_TRUE(frame == ShownFrames::blank ||
                            std::any_of(kept.begin(), kept.end(),
                                        [&](const EditorClip& clip) {
                                            return frame >= firstFrame(clip) &&
                                                   frame <= lastFrame(clip);
                                        }))
                    << frame << " in " << shown->text();
            }
        }
        QList<QUuid> expected;
        for (const EditorClip& clip : kept.mid(1))
            expected.append(clip.id);
        EXPECT_EQ(selected, expected);
    }
    // M from the last frame of each clip that can be shown, N from the first: into the next or
    // previous one that can be shown, or, with none, the picture stays.
    void stepAcross()
    {
        for (qsizetype i = 0; i < kept.size(); ++i) {
            const EditorClip& clip = kept[i];
            SCOPED_TRACE(testing::Message() << "steps from " << name(clip));
            editor().seekTimeline(clipEndMs(clip) - 1);
            ASSERT_TRUE(restsOn(clip, lastFrame(clip))) << trace();
            press(Qt::Key_M);
            if (i + 1 < kept.size())
                ASSERT_TRUE(pausedOn(kept[i + 1], firstFrame(kept[i + 1]))) << trace();
            else
                ASSERT_TRUE(restsAsItWas()) << "M at the last that can be shown: " << trace();
            editor().seekTimeline(clip.positionMs);
            ASSERT_TRUE(pausedOn(clip, firstFrame(clip))) << trace();
            press(Qt::Key_N);
            if (i > 0)
                ASSERT_TRUE(pausedOn(kept[i - 1], lastFrame(kept[i - 1]))) << trace();
            else
                ASSERT_TRUE(restsAsItWas()) << "N at the first that can be shown: " << trace();
        }
    }
    // Play, steps and clicks with the file gone; then it is back, and its clips show and play.
    // From the clip shown as its file went: play goes on into the next clip that can be shown,
    // M to its first frame, N to the last frame of the one before that can be shown (with none
    // the picture stays).
    void leaveTheClipShown(Qt::Key key)
    {
        std::optional<EditorClip> before;
        std::optional<EditorClip> after;
        bool passedTheClipShown = false;
        for (const EditorClip& clip : clips) {
            if (isSelected(clip))
                passedTheClipShown = true;
            else if (isKept(clip) && !passedTheClipShown)
                before = clip;
            else if (isKept(clip) && !after)
                after = clip;
        }
        // Nothing of the clip shown plays: the time stays while it is selected.
        const EditorClip shown = *editor().selectedEditorClip();
        const double at = editor().currentTime();
        bool playedOn = false;
        const QMetaObject::Connection follow =
            QObject::connect(&editor(), &EditorView::playbackChanged, &editor(), [&] {
                playedOn = playedOn || (isSelected(shown) && editor().currentTime() != at);
            });
        // The steps below return early: what the follower reads goes with them.
        const auto unfollow = qScopeGuard([&] { QObject::disconnect(follow); });
        press(key);
        if (key == Qt::Key_M) {
            ASSERT_TRUE(after && pausedOn(*after, firstFrame(*after))) << trace();
            return;
        }
        if (key == Qt::Key_N) {
            if (before)
                ASSERT_TRUE(pausedOn(*before, lastFrame(*before))) << trace();
            else
                ASSERT_TRUE(restsAsItWas()) << trace();
            return;
        }
        const bool goesOn = waitFor([&] {
            return editor().isPlaying() && isKept(*editor().selectedEditorClip()) &&
                   frameShown() > firstFrame(*editor().selectedEditorClip()) + 2;
        });
        QObject::disconnect(follow);
        ASSERT_TRUE(goesOn) << trace();
        EXPECT_FALSE(playedOn) << "the clip shown played";
        press(Qt::Key_K);
        ASSERT_TRUE(pausedOn(*editor().selectedEditorClip())) << trace();
    }
    void passOverTheClipsOfTheGoneFile(bool matchGoes, Gone gone, Breakage how,
                                       Qt::Key fromTheClipShown)
    {
        makeProject(matchGoes, gone, how);
        if (HasFatalFailure())
            return;
        if (gone == Gone::whileItsClipIsShown)
            leaveTheClipShown(fromTheClipShown);
        if (HasFatalFailure())
            return;
        playThrough();
        if (HasFatalFailure())
            return;
        stepAcross();
        if (HasFatalFailure())
            return;
        clickEveryClip();
        if (HasFatalFailure())
            return;

        const EditorClip firstGone = goneClips().first();
        bringTheFileBack();
        kept = clips;
        clickBlock(firstGone);
        ASSERT_TRUE(showsAfterAClick(firstGone)) << "back: " << trace();
        playThrough();
    }
    std::string name(const EditorClip& clip) const
    {
        return clip.id == a1.id ? "A1" : clip.id == b.id ? "B" : clip.id == a2.id ? "A2" : "A3";
    }
    testing::Message trace() const
    {
        const std::optional<EditorClip>& clip = editor().selectedEditorClip();
        return testing::Message() << "shown " << frameShown() << " of "
                                  << (clip ? name(*clip) : std::string("none")) << ", time "
                                  << editor().currentTime() << ", playing " << editor().isPlaying()
                                  << ", rate "
                                  << (editor().previewPlayer() ? editor().previewPlayer()->rate()
                                                               : 0)
                                  << ", button reads play " << buttonShowsPlay();
    }

    const bool drawsPictures;
    QTemporaryDir folder;
    int made = 0;
    Media match;
    Media other;
    EditorClip a1;
    EditorClip b;
    EditorClip a2;
    EditorClip a3;
    QList<EditorClip> clips;
    QList<EditorClip> kept; // those whose file is there, in timeline order
    QString goneFile;
    Breakage breakage = Breakage::renamed;
    QByteArray original; // the broken file's bytes
};

// The same over players that draw their pictures, as the application's do.
class EditorMissingVideoDisplay : public EditorMissingVideo {
protected:
    EditorMissingVideoDisplay() : EditorMissingVideo(true) {}
    void SetUp() override { QM_REQUIRE_REAL_DISPLAY(); }
};

struct GoneCase {
    const char* name;
    bool matchGoes;
    Gone gone;
    Breakage how = Breakage::renamed;
    Qt::Key fromTheClipShown = Qt::Key_Space; // while its clip is shown
};

void PrintTo(const GoneCase& test, std::ostream* out)
{
    *out << test.name;
}

// Each case on its own: a real project over real players for each.
class EditorMissingVideoCases : public EditorMissingVideo,
                                public testing::WithParamInterface<GoneCase> {};

const GoneCase kGoneCases[] = {
    {"the match's file, before opening", true, Gone::beforeOpening},
    {"the match's file, after opening", true, Gone::afterOpening},
    {"the match's file, while its clip is shown", true, Gone::whileItsClipIsShown},
    {"the other file, before opening", false, Gone::beforeOpening},
    {"the other file, while its clip is shown", false, Gone::whileItsClipIsShown},
    {"the match's file cut short, before opening", true, Gone::beforeOpening,
     Breakage::cutShort},
    {"the match's file cut short, after opening", true, Gone::afterOpening, Breakage::cutShort},
    {"the match's file cut short, while its clip is shown", true, Gone::whileItsClipIsShown,
     Breakage::cutShort},
    {"the match's file cut short, while its clip is shown, M", true, Gone::whileItsClipIsShown,
     Breakage::cutShort, Qt::Key_M},
    {"the match's file cut short, while its clip is shown, N", true, Gone::whileItsClipIsShown,
     Breakage::cutShort, Qt::Key_N},
    {"the other file overwritten with junk, while its clip is shown, N", false,
     Gone::whileItsClipIsShown, Breakage::overwrittenWithJunk, Qt::Key_N},
    {"the match's file overwritten with junk, before opening", true, Gone::beforeOpening,
     Breakage::overwrittenWithJunk},
    {"the match's file overwritten with junk, while its clip is shown", true,
     Gone::whileItsClipIsShown, Breakage::overwrittenWithJunk},
    {"the match's file replaced by a text file, before opening", true, Gone::beforeOpening,
     Breakage::replacedByText},
    {"the match's file replaced by a text file, while its clip is shown", true,
     Gone::whileItsClipIsShown, Breakage::replacedByText},
};

// The case's words as a test name: "the match's file, before opening" → TheMatchsFileBeforeOpening.
std::string caseName(const testing::TestParamInfo<GoneCase>& info)
{
    std::string name;
    bool wordStarts = true;
    for (const char* c = info.param.name; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += wordStarts ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
            wordStarts = false;
        } else if (*c == ' ') {
            wordStarts = true;
        }
    }
    return name;
}

} // namespace

TEST_P(EditorMissingVideoCases, ClipsWhoseFileIsGoneArePassedOverAndShowOnceItIsBack)
{
    const GoneCase& test = GetParam();
    passOverTheClipsOfTheGoneFile(test.matchGoes, test.gone, test.how, test.fromTheClipShown);
}

INSTANTIATE_TEST_SUITE_P(Gone, EditorMissingVideoCases, testing::ValuesIn(kGoneCases), caseName);

TEST_F(EditorMissingVideoDisplay, ClipsWhoseFileIsGoneArePassedOver)
{
    const GoneCase cases[] = {
        {"the match's file, before opening", true, Gone::beforeOpening},
        {"the match's file, while its clip is shown", true, Gone::whileItsClipIsShown},
        {"the match's file overwritten with junk, while its clip is shown", true,
         Gone::whileItsClipIsShown, Breakage::overwrittenWithJunk},
    };
    for (const GoneCase& test : cases) {
        SCOPED_TRACE(test.name);
        passOverTheClipsOfTheGoneFile(test.matchGoes, test.gone, test.how, test.fromTheClipShown);
        if (HasFatalFailure())
            return;
        window.reset();
    }
}
