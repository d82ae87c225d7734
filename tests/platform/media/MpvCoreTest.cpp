// What every player's mpv core is told before it starts.

#include "platform/media/MpvHandle.h"

#include <mpv/client.h>

#include <gtest/gtest.h>

#include <string>

// No script runs in a player: neither the user's nor those built into mpv, each of which would
// start a Lua state on a thread of its own for every player (and keep some of it at the end).
TEST(MpvCore, RunsNoScripts)
{
    QString error;
    const MpvHandle core = createMpvCore({false, false}, &error);
    ASSERT_TRUE(core) << error.toStdString();
    for (const char* option : {"load-scripts", "load-stats-overlay", "load-osd-console",
                               "load-auto-profiles", "osc", "ytdl"}) {
        char* value =
            mpv_get_property_string(core.get(), (std::string("options/") + option).c_str());
        EXPECT_STREQ(value, "no") << option;
        mpv_free(value);
    }
}
