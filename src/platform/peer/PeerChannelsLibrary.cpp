#include "platform/peer/PeerChannels.h"

#include "platform/RuntimeLibrary.h"
#include "platform/peer/PeerLog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace {

constexpr char kPeerChannelsFileName[] = "libquillmere-peer-channels.so";

struct OpenedChannels {
    std::once_flag opened;
    const PeerChannelFactory* factory = nullptr;
    QString error;
};
OpenedChannels g_channels;

// Only beside the program's own file, never from the current folder or a path the environment
// names: an install puts the library in "lib/quillmere" beside the program's "bin"
// (cmake/QuillmereInstall.cmake), the build in "lib" beside the folders of the program and of the
// tests. The kernel's link to the running program has every symbolic link on the way resolved, so
// a link to the installed program finds the folder of the real one.
QStringList candidatePaths()
{
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (program.isEmpty())
        return {};
    const QDir folder = QFileInfo(program).dir();
    return {QDir::cleanPath(
                folder.filePath(QStringLiteral("../lib/quillmere/") + kPeerChannelsFileName)),
            QDir::cleanPath(folder.filePath(QStringLiteral("../lib/") + kPeerChannelsFileName)),
            folder.filePath(QString::fromLatin1(kPeerChannelsFileName))};
}

void openChannels()
{
    QStringList reasons;
    for (const QString& path : candidatePaths()) {
        if (!QFileInfo::exists(path))
            continue;
        void* handle = openLibraryFile(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            reasons.append(QString::fromLocal8Bit(dlerror()));
            continue;
        }
        using Entry = const PeerChannelFactory* (*)();
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, kPeerChannelsEntryPoint));
        if (const PeerChannelFactory* factory = entry ? entry() : nullptr) {
            g_channels.factory = factory;
            return;
        }
        reasons.append(path + QStringLiteral(": no entry point"));
    }
    if (reasons.isEmpty())
        reasons.append(QString::fromLatin1(kPeerChannelsFileName) + QStringLiteral(" not found"));
    g_channels.error = reasons.join(QStringLiteral("; "));
    qCDebug(lcPeer).noquote() << "no link to tablets:" << g_channels.error;
}

} // namespace

const PeerChannelFactory* peerChannels()
{
    std::call_once(g_channels.opened, openChannels);
    return g_channels.factory;
}

QString peerChannelsError()
{
    peerChannels();
    return g_channels.error;
}
