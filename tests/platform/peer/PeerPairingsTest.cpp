#include "support/TestEnvironment.h"

#include "platform/UserDefaults.h"
#include "platform/peer/PeerPairings.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(PeerPairings, APairingHoldsForThatNameWithThatKeyOnly)
{
    const QString file = QDir(TestEnvironment::makeTempFolder()).filePath(QStringLiteral("d.ini"));
    const QString key(64, u'a');
    const QString other(64, u'b');
    const PeerId ana{QStringLiteral("Chalkvane de Ana"), key};
    {
        UserDefaults defaults(file);
        PeerPairings pairings(defaults);
        EXPECT_FALSE(pairings.isPaired(ana));
        pairings.pair(ana);
        EXPECT_TRUE(pairings.isPaired(ana));
        // A device copying the name with its own key is not the paired one.
        EXPECT_FALSE(pairings.isPaired(PeerId{ana.displayName, other}));
        EXPECT_FALSE(pairings.isPaired(PeerId{QStringLiteral("Chalkvane"), key}));
        // Names that hold the separator stay whole.
        const PeerId spaced{QStringLiteral("iPad  de  Luis "), other};
        pairings.pair(spaced);
        EXPECT_TRUE(pairings.isPaired(spaced));
        pairings.pair(PeerId{QStringLiteral("bad"), QStringLiteral("not hex")});
        EXPECT_FALSE(pairings.isPaired(PeerId{QStringLiteral("bad"), QStringLiteral("not hex")}));
    }
    UserDefaults reread(file);
    PeerPairings pairings(reread);
    EXPECT_TRUE(pairings.isPaired(ana));
    // Pairing the name again with a new key replaces the old one.
    pairings.pair(PeerId{ana.displayName, other});
    EXPECT_FALSE(pairings.isPaired(ana));
    pairings.forget(ana.displayName);
    EXPECT_FALSE(pairings.isPaired(PeerId{ana.displayName, other}));
}
