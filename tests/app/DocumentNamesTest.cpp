// Names from outside (a video's name, a name typed or sent by a peer) become the names of files
// under one rule, for every kind of document: the file stays in its folder, is listed after a
// restart under the name it was written with, is never hidden, and no character cuts it short.

#include "app/ContentController.h"
#include "buttonpanel/ButtonLayoutLibrary.h"
#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceFailureAlert.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString withNul(const char* before, const char* after)
{
    return QString::fromUtf8(before) + QChar(0) + QString::fromUtf8(after);
}

struct NameRow {
    const char* label;
    QString name;
    bool fitsAFolder = true; // a name a folder can hold, extension and all
};

QList<NameRow> hostileNames()
{
    return {
        {"plain", QStringLiteral("Partido 1.mp4")},
        {"hidden", QStringLiteral(".oculto.mp4")},
        {"dot dot", QStringLiteral("..")},
        {"up one", QStringLiteral("../x")},
        {"up and out", QStringLiteral("../../outside/x")},
        {"NUL inside", withNul("Par", "tido.mp4")},
        {"NUL first", withNul("", "Partido.mp4")},
        {"NUL before an extension", withNul("Buena.bt", ".x")},
        {"line break", QStringLiteral("línea\nnueva.mp4")},
        {"controls", QStringLiteral("tab\tdel\x7f\x1b.mp4")},
        {"only dots and spaces", QStringLiteral(". . .")},
        {"300 bytes", QString(148, QChar(0x00F1)) + QStringLiteral(".mp4"), false},
    };
}

// The name may be the file name of a document: visible, whole, and one folder entry.
void expectCleanFileName(const QString& fileName, const std::string& context)
{
    EXPECT_FALSE(fileName.startsWith(u'.')) << context;
    EXPECT_FALSE(fileName.contains(u'/')) << context;
    EXPECT_LE(fileName.toUtf8().size(), kMaximumFileNameBytes) << context;
    for (const QChar c : fileName)
        EXPECT_NE(c.category(), QChar::Other_Control) << context;
}

class DocumentNames : public ::testing::Test {
protected:
    struct Store {
        QString root;
        std::unique_ptr<PersistenceManager> persistence;
    };

    void SetUp() override
    {
        m_receiver = std::make_unique<QObject>();
        m_notifications.observe(PersistenceNotification::didFail, m_receiver.get(),
                                [this](const QVariantMap& info) {
                                    if (auto alert = PersistenceFailureAlert::fromUserInfo(info))
                                        alerts.append(*alert);
                                });
    }

    std::unique_ptr<PersistenceManager> openStore(const QString& root)
    {
        return std::make_unique<PersistenceManager>(root + "/Movies/Quillmere",
                                                    root + "/Support/Quillmere", *m_defaults,
                                                    m_notifications);
    }

    Store freshStore()
    {
        const QString root = TestEnvironment::makeTempFolder(QStringLiteral("names"));
        m_defaults = std::make_unique<UserDefaults>(root + "/defaults.ini");
        return {root, openStore(root)};
    }

    // Every entry under the root: no folder made by a name, nothing hidden.
    static void expectNothingStrayed(const QString& root, const std::string& context)
    {
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            EXPECT_FALSE(it.fileInfo().isDir() && it.fileName() == QStringLiteral("outside"))
                << context;
            EXPECT_FALSE(it.fileName().startsWith(u'.')) << context << ": " << path.toStdString();
        }
    }

    QList<PersistenceFailureAlert> alerts;

private:
    NotificationCenter m_notifications;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<QObject> m_receiver;
};

} // namespace

TEST_F(DocumentNames, AnalysesAreListedUnderTheNameTheyWereSavedWith)
{
    for (const NameRow& row : hostileNames()) {
        const std::string context = row.label;
        Store store = freshStore();
        AnalysisSnapshot analysis;
        analysis.id = QUuid::createUuid();
        analysis.media.id = QUuid::createUuid();
        analysis.media.videoFilename = row.name;
        analysis.media.createdAt = Date{700000000.0};
        alerts.clear();
        store.persistence->saveAnalysis(analysis, std::nullopt);
        store.persistence = openStore(store.root); // after a restart
        const auto listed = store.persistence->listAnalysisFiles();
        if (!row.fitsAFolder) {
            // A name no folder can hold is refused with a word, never cut silently elsewhere.
            EXPECT_TRUE(listed.isEmpty()) << context;
            EXPECT_EQ(alerts.size(), 1) << context;
            continue;
        }
        ASSERT_EQ(listed.size(), 1) << context;
        EXPECT_EQ(listed[0].mediaId, analysis.media.id) << context;
        expectCleanFileName(lastPathComponent(listed[0].url.toLocalFile()), context);
        EXPECT_TRUE(alerts.isEmpty()) << context;
        expectNothingStrayed(store.root, context);
    }
}

TEST_F(DocumentNames, StandaloneProductionsAreListedUnderTheNameTheyWereSavedWith)
{
    for (const NameRow& row : hostileNames()) {
        if (!row.fitsAFolder)
            continue;
        const std::string context = row.label;
        Store store = freshStore();
        ProductionSnapshot production;
        production.customName = row.name;
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Lista");
        production.manualLists = {list};
        const auto written = store.persistence->writeProduction(production, std::nullopt, row.name);
        ASSERT_TRUE(written) << context;
        store.persistence = openStore(store.root);
        const auto listed = store.persistence->listProductionSummaries(false);
        ASSERT_EQ(listed.size(), 1) << context;
        EXPECT_EQ(listed[0].url.toLocalFile(), *written) << context;
        expectCleanFileName(lastPathComponent(*written), context);
        // Found again by the name it was saved with.
        const auto found = store.persistence->findProductionFile(row.name, false);
        ASSERT_TRUE(found) << context;
        EXPECT_EQ(found->url, *written) << context;
        expectNothingStrayed(store.root, context);
    }
}

TEST_F(DocumentNames, PanelsListAndOpenTheFileTheyWereWrittenTo)
{
    for (const NameRow& row : hostileNames()) {
        if (!row.fitsAFolder)
            continue;
        const std::string context = row.label;
        Store store = freshStore();
        // Another panel whose file a name cut at a NUL would reach.
        const QString other = QDir(store.persistence->buttonLayoutFolder()).filePath("Buena.bt");
        const QByteArray otherBytes = R"({"buttons":[],"createdAt":1})";
        ASSERT_TRUE(writeFileAtomically(other, otherBytes));
        ButtonLayoutLibrary library(*store.persistence, nullptr);
        library.reloadLayouts();
        const std::optional<QString> created = library.createLayoutFile(row.name);
        EXPECT_EQ(readWholeFile(other), otherBytes) << context;
        if (!created) {
            // Refused: only a name that leads to the other panel's file.
            EXPECT_EQ(ButtonLayoutLibrary::layoutNameForTypedName(row.name), "Buena") << context;
            continue;
        }
        EXPECT_TRUE(library.layouts().contains(*created)) << context;
        // The file the panel itself reads and writes is the one its name lists under.
        const QString file = store.persistence->buttonLayoutFileURL(*created);
        EXPECT_EQ(stemOfPath(file), *created) << context;
        EXPECT_TRUE(isRegularFile(file)) << context;
        expectCleanFileName(lastPathComponent(file), context);
        EXPECT_EQ(ButtonLayoutLibrary::layoutNameForTypedName(*created), *created) << context;
        expectNothingStrayed(store.root, context);
    }
}

TEST_F(DocumentNames, NamesSentByAPeerBecomeOneFileNameThatFits)
{
    for (const NameRow& row : hostileNames()) {
        const std::string context = row.label;
        const QString name = ContentController::receivedVideoName(row.name);
        expectCleanFileName(name, context);
        EXPECT_FALSE(name.isEmpty()) << context;
        if (row.name.endsWith(QStringLiteral(".mp4"))) {
            EXPECT_TRUE(name.endsWith(QStringLiteral(".mp4"))) << context << name.toStdString();
        }
    }
    EXPECT_EQ(ContentController::receivedVideoName(QStringLiteral("carpeta/Partido 1.mp4")),
              "Partido 1.mp4");
    EXPECT_EQ(ContentController::receivedVideoName(withNul("Par", "tido.mp4")), "Partido.mp4");
    EXPECT_EQ(ContentController::receivedVideoName(QStringLiteral(".oculto.mp4")), "oculto.mp4");
}
