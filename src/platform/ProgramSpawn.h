#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <csignal>
#include <initializer_list>
#include <vector>

#include <spawn.h>

// The argument vector of a program started with posix_spawn: its path and arguments in the file
// system's encoding, never through a shell. Lives as long as the start needs it.
class SpawnArguments {
public:
    SpawnArguments(const QString& executable, const QStringList& arguments)
    {
        m_texts.push_back(QFile::encodeName(executable));
        for (const QString& argument : arguments)
            m_texts.push_back(QFile::encodeName(argument));
        for (QByteArray& text : m_texts)
            m_argv.push_back(text.data());
        m_argv.push_back(nullptr);
    }
    char* const* argv() { return m_argv.data(); }

private:
    std::vector<QByteArray> m_texts;
    std::vector<char*> m_argv;
};

// Start attributes with no signal blocked (a worker's mask would keep a terminate out) and the
// given signals back at their default action; `flags` adds to those two. Destroyed by the caller.
inline void initSpawnAttributes(posix_spawnattr_t& attributes, std::initializer_list<int> defaulted,
                                short flags = 0)
{
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : defaulted)
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes,
                             short(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | flags));
}
