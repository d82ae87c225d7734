#pragma once

// Owning handles for mpv objects and the few helpers every mpv user in this folder needs. The
// render context must be freed before the core it belongs to, so an owner declares its
// MpvRenderContextHandle after its MpvHandle.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>

struct mpv_handle;
struct mpv_render_context;
struct mpv_node;

struct MpvHandleDeleter {
    void operator()(mpv_handle* handle) const; // mpv_terminate_destroy
};
struct MpvRenderContextDeleter {
    void operator()(mpv_render_context* context) const; // mpv_render_context_free
};

using MpvHandle = std::unique_ptr<mpv_handle, MpvHandleDeleter>;
using MpvRenderContextHandle = std::unique_ptr<mpv_render_context, MpvRenderContextDeleter>;

struct MpvCoreSettings {
    bool rendersVideo = true; // vo=libmpv (a render context must be made before any load)
    bool playsAudio = true;   // otherwise ao=null; timing stays real time either way
    bool operator==(const MpvCoreSettings&) const = default;
};

// What of the machine's sound a player can use.
struct SoundOutputs {
    bool pipeWire = false; // a PipeWire server's socket
    bool pulse = false;    // a PulseAudio server's (PipeWire's stand-in for one too)
    bool alsa = false;     // a sound card, or an ALSA configuration that may name another device
    bool operator==(const SoundOutputs&) const = default;

    // Looked at once; said once in "quillmere.diagnostic" when there is none.
    static const SoundOutputs& ofThisMachine();
};

// mpv's "ao" for them: those there, in mpv's order, or "null" where there is none, so that the
// players play without sound. mpv would try each output it has, and the libraries of those that
// cannot work here write their complaints to standard error, for every player.
QByteArray mpvAudioOutputs(const SoundOutputs& outputs);

// A started core with the options every player uses: paused at start, kept open at the end of a
// file, no user configuration, scripts, key bindings or terminal output; its sound goes to the
// outputs of this machine (SoundOutputs::ofThisMachine()). Null when mpv fails, with
// the reason in errorText. mpv starts only while the numeric locale (LC_NUMERIC) is "C": every
// main sets it so right after making the application object, which takes the user's locale.
// Takes the core prepareMpvCore made with the same settings, if any (waiting for it to be done).
//
// Threading: any thread.
MpvHandle createMpvCore(const MpvCoreSettings& settings, QString* errorText);

// Starts a core with these settings on a pool thread, for the next createMpvCore with the same
// settings: starting mpv takes longer than a turn of the event loop should, and a caller that
// knows a player comes soon (an analysis being read) spares the main thread that wait. Does
// nothing while a core is already being made or waits to be taken.
//
// Threading: any thread.
void prepareMpvCore(const MpvCoreSettings& settings);

// mpv's text for an error code ("loading failed").
QString mpvErrorText(int errorCode);

// Converts a node (as in a command's result) to QVariant: maps, lists, strings, numbers, flags
// and byte arrays.
QVariant mpvNodeToVariant(const mpv_node& node);
