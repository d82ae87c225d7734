#pragma once

#include "model/PlaybookExportResolution.h"
#include "platform/ExternalProgram.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "playbook/PlaybookPDFTestPlaybooks.h"
#include "storage/PersistenceManager.h"
#include "support/TestEnvironment.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// What poppler reads of a file: its page count and each page's media box.
struct PDFInfo {
    int pages = -1;
    QStringList mediaBoxes;
    QString text;
};

inline PDFInfo pdfInfo(const QString& path)
{
    const ExternalProgramResult run =
        ExternalProgram(QStringLiteral("pdfinfo"))
            .run({QStringLiteral("-box"), QStringLiteral("-f"), QStringLiteral("1"),
                  QStringLiteral("-l"), QStringLiteral("100000"), path},
                 60000);
    PDFInfo info;
    info.text = QString::fromUtf8(run.standardOutput);
    const auto pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                          QRegularExpression::MultilineOption)
                           .match(info.text);
    if (pages.hasMatch())
        info.pages = pages.captured(1).toInt();
    auto boxes = QRegularExpression(QStringLiteral("^Page\\s+\\d+ MediaBox:\\s+(.*)$"),
                                    QRegularExpression::MultilineOption)
                     .globalMatch(info.text);
    while (boxes.hasNext())
        info.mediaBoxes.append(boxes.next().captured(1).simplified());
    return info;
}

// Playbooks kept by the real store in a temporary folder, their plays looked up through it as
// the application looks them up.
class PlaybookPDFStoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("pdfexport"));
        defaults = std::make_unique<UserDefaults>(root + "/defaults.ini");
        store = std::make_unique<PersistenceManager>(root + "/data", root + "/internal", *defaults,
                                                     center);
        destination = root + QStringLiteral("/Sets.pdf");
    }

    PlaybookDocument saved(const PlaybookDocument& document)
    {
        EXPECT_TRUE(store->savePlaybook(document));
        return *store->loadPlaybookDocument(document.id);
    }

    PlaybookPlaySearch search()
    {
        PersistenceManager* manager = store.get();
        return [manager](const QUuid& playId) -> std::optional<Play> {
            if (auto found = manager->findPlaybookContainingPlay(playId))
                return found->second;
            return std::nullopt;
        };
    }

    QString root;
    NotificationCenter center;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
    QString destination;
};
