// Without the computer's link key (here its folder cannot be made: a file stands there) the
// application says so in the peer category, not on the terminal, and the sheet that sends to
// tablets says why it cannot.

#include "app/AppProductionScreen.h"
#include "app/QuillmereApp.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/UserDefaults.h"
#include "platform/peer/PeerIdentity.h"
#include "support/DiagnosticLines.h"
#include "support/StandardErrorCapture.h"
#include "ui/ModalSheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A file where the key's folder goes, for as long as it lives; the folder of other tests is put
// aside meanwhile.
class BlockedKeyFolder {
public:
    BlockedKeyFolder() : m_folder(QFileInfo(PeerIdentity::defaultKeyFilePath()).absolutePath())
    {
        QDir().mkpath(QFileInfo(m_folder).absolutePath());
        if (QFileInfo::exists(m_folder))
            QDir().rename(m_folder, m_folder + QStringLiteral(".aside"));
        QFile blocker(m_folder);
        blocker.open(QIODevice::WriteOnly);
    }
    ~BlockedKeyFolder()
    {
        QFile::remove(m_folder);
        QDir().rename(m_folder + QStringLiteral(".aside"), m_folder);
    }

private:
    QString m_folder;
};

TEST(WiFiKeyUnavailable, ItIsSaidInThePeerCategoryAndInTheSendSheet)
{
    UserDefaults::standard().setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"),
                                     true);
    BlockedKeyFolder blocked;
    StandardErrorCapture terminal;
    DiagnosticLines peer("quillmere.peer");
    QuillmereApp app;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return peer.containsPrefix(QStringLiteral("Wi-Fi transfer unavailable:")); }, 10000))
        << peer.lines().join(u'\n').toStdString();
    EXPECT_FALSE(terminal.finish().contains("Wi-Fi transfer unavailable"));

    std::unique_ptr<ModalSheet> sheet(app.productionPresenters().makeSendToiPadSheet({}, nullptr));
    ASSERT_NE(sheet, nullptr);
    const QString why = localizedAppFormat(QStringLiteral("system.wifi.sin.clave.fmt"),
                                           {PeerIdentity::defaultKeyFilePath()});
    auto* status = sheet->findChild<QLabel*>(QStringLiteral("transferStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), why);
    EXPECT_FALSE(status->isHidden());
}

} // namespace
