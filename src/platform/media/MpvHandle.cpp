#include "platform/media/MpvHandle.h"

#include "platform/DiagnosticLog.h"
#include "platform/MainThreadHandOff.h"
#include "platform/media/FFmpegHandles.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QFileInfo>
#include <QVariantList>
#include <QVariantMap>

#include <mpv/client.h>
#include <mpv/render.h>

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <future>
#include <mutex>

void MpvHandleDeleter::operator()(mpv_handle* handle) const
{
    mpv_terminate_destroy(handle);
    quietFFmpegLog(); // mpv put FFmpeg's default log (standard error) back
}

void MpvRenderContextDeleter::operator()(mpv_render_context* context) const
{
    mpv_render_context_free(context);
}

namespace {

void setOption(mpv_handle* handle, const char* name, const char* value)
{
    mpv_set_option_string(handle, name, value);
}

QString creationFailure()
{
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (numeric && std::strcmp(numeric, "C") != 0) {
        return QStringLiteral("mpv cannot start while the numeric locale (LC_NUMERIC) is \"%1\"; "
                              "it must be \"C\"")
            .arg(QString::fromLocal8Bit(numeric));
    }
    return QStringLiteral("mpv could not be created");
}

MpvHandle startMpvCore(const MpvCoreSettings& settings, QString* errorText)
{
    MpvHandle handle(mpv_create());
    if (!handle) {
        *errorText = creationFailure();
        return {};
    }
    mpv_handle* core = handle.get();
    setOption(core, "config", "no");
    setOption(core, "terminal", "no");
    setOption(core, "load-scripts", "no");
    // Nor the scripts built into mpv, each a Lua state on a thread of its own per player.
    setOption(core, "load-stats-overlay", "no");
    setOption(core, "load-osd-console", "no");
    setOption(core, "load-auto-profiles", "no");
    setOption(core, "ytdl", "no");
    setOption(core, "input-default-bindings", "no");
    setOption(core, "input-vo-keyboard", "no");
    setOption(core, "osc", "no");
    setOption(core, "sub-auto", "no");
    setOption(core, "idle", "yes");
    setOption(core, "keep-open", "yes");
    // At the end mpv stops without pausing: the pause is only ever the player's own, so a seek
    // back from an end reached during another seek plays on if the player plays.
    setOption(core, "keep-open-pause", "no");
    setOption(core, "pause", "yes");
    // The end of the sound is where playback ends once it has been heard, not once it is decoded:
    // ended earlier, the last frames still waiting for their time were never shown.
    setOption(core, "gapless-audio", "no");
    setOption(core, "vo", settings.rendersVideo ? "libmpv" : "null");
    setOption(core, "gpu-hwdec-interop", "no"); // software decoding: skip probing GPU drivers
    const QByteArray sound = settings.playsAudio ? mpvAudioOutputs(SoundOutputs::ofThisMachine())
                                                 : QByteArrayLiteral("null");
    setOption(core, "ao", sound.constData());
    const int initialized = mpv_initialize(core);
    if (initialized < 0) {
        *errorText = QStringLiteral("mpv could not be started: %1").arg(mpvErrorText(initialized));
        return {};
    }
    quietFFmpegLog(); // mpv took FFmpeg's log for its own
    return handle;
}

bool anyExists(const QStringList& paths)
{
    return std::any_of(paths.begin(), paths.end(), [](const QString& path) {
        return !path.isEmpty() && QFileInfo::exists(path);
    });
}

SoundOutputs lookAtThisMachine()
{
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = QStringLiteral("/run/user/%1").arg(getuid());
    SoundOutputs found;
    found.pipeWire = qEnvironmentVariableIsSet("PIPEWIRE_REMOTE") ||
                     anyExists({runtime + QStringLiteral("/pipewire-0")});
    found.pulse =
        qEnvironmentVariableIsSet("PULSE_SERVER") ||
        anyExists({runtime + QStringLiteral("/pulse/native"), QStringLiteral("/run/pulse/native")});
    const QString home = QDir::homePath();
    found.alsa =
        !QDir(QStringLiteral("/dev/snd"))
             .entryList({QStringLiteral("pcmC*D*p")}, QDir::System)
             .isEmpty() ||
        anyExists({qEnvironmentVariable("ALSA_CONFIG_PATH"), QStringLiteral("/etc/asound.conf"),
                   home + QStringLiteral("/.asoundrc")});
    if (!found.pipeWire && !found.pulse && !found.alsa)
        diagnosticLog(QStringLiteral("No sound output here (no sound server, no sound card): "
                                     "players play without sound"));
    return found;
}

// The one core made ahead. Never freed: a pool thread may still be making it as the program
// ends.
struct CoreReserve {
    std::mutex mutex;
    MpvCoreSettings settings;
    std::future<MpvHandle> core; // valid while one is being made or waits to be taken
};

CoreReserve& reserve()
{
    static auto* const made = new CoreReserve;
    return *made;
}

} // namespace

const SoundOutputs& SoundOutputs::ofThisMachine()
{
    static const SoundOutputs outputs = lookAtThisMachine();
    return outputs;
}

QByteArray mpvAudioOutputs(const SoundOutputs& outputs)
{
    QByteArrayList names;
    if (outputs.pipeWire)
        names.append("pipewire");
    if (outputs.pulse)
        names.append("pulse");
    if (outputs.alsa)
        names.append("alsa");
    return names.isEmpty() ? QByteArrayLiteral("null") : names.join(',');
}

void prepareMpvCore(const MpvCoreSettings& settings)
{
    CoreReserve& ahead = reserve();
    const std::lock_guard lock(ahead.mutex);
    if (ahead.core.valid())
        return;
    auto promise = std::make_shared<std::promise<MpvHandle>>();
    ahead.settings = settings;
    ahead.core = promise->get_future();
    handOffToThreadPool([promise, settings] {
        // A core that fails to start is started again by its taker, which reports why.
        QString failure;
        promise->set_value(startMpvCore(settings, &failure));
    });
}

MpvHandle createMpvCore(const MpvCoreSettings& settings, QString* errorText)
{
    std::future<MpvHandle> prepared;
    {
        CoreReserve& ahead = reserve();
        const std::lock_guard lock(ahead.mutex);
        if (ahead.core.valid() && ahead.settings == settings)
            prepared = std::move(ahead.core);
    }
    if (prepared.valid()) {
        if (MpvHandle started = prepared.get())
            return started;
    }
    return startMpvCore(settings, errorText);
}

QString mpvErrorText(int errorCode)
{
    return QString::fromUtf8(mpv_error_string(errorCode));
}

QVariant mpvNodeToVariant(const mpv_node& node)
{
    switch (node.format) {
    case MPV_FORMAT_STRING:
        return QString::fromUtf8(node.u.string);
    case MPV_FORMAT_FLAG:
        return bool(node.u.flag);
    case MPV_FORMAT_INT64:
        return qlonglong(node.u.int64);
    case MPV_FORMAT_DOUBLE:
        return node.u.double_;
    case MPV_FORMAT_BYTE_ARRAY:
        return QByteArray(static_cast<const char*>(node.u.ba->data), qsizetype(node.u.ba->size));
    case MPV_FORMAT_NODE_ARRAY: {
        QVariantList list;
        for (int i = 0; i < node.u.list->num; ++i)
            list.append(mpvNodeToVariant(node.u.list->values[i]));
        return list;
    }
    case MPV_FORMAT_NODE_MAP: {
        QVariantMap map;
        for (int i = 0; i < node.u.list->num; ++i)
            map.insert(QString::fromUtf8(node.u.list->keys[i]),
                       mpvNodeToVariant(node.u.list->values[i]));
        return map;
    }
    default:
        return {};
    }
}
