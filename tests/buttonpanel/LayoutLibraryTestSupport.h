#pragma once

#include "buttonpanel/ButtonPanelFileWriter.h"
#include "model/ButtonLayoutSnapshot.h"
#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/StoreOnDisk.h"
#include "storage/PersistenceFailureAlert.h"
#include "storage/StorageFiles.h"
#include "support/InstalledPlayLibraryViews.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <memory>

// The real store and its on-disk store over a temporary data root, with the failure alerts it
// posts. Delays of the store are zero.
class LayoutLibraryFixture : public ::testing::Test {
protected:
    // The pickers' menus and sheets, the play library's own as the application installs them.
    InstalledPlayLibraryViews playLibraryViews;

    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("library"));
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
        disk = std::make_unique<StoreOnDisk>(QDir(root).filePath("Movies/Quillmere"),
                                             QDir(root).filePath("Support/Quillmere"), *defaults,
                                             notifications);
        receiver = std::make_unique<QObject>();
        notifications.observe(PersistenceNotification::didFail, receiver.get(),
                              [this](const QVariantMap& info) {
                                  if (auto alert = PersistenceFailureAlert::fromUserInfo(info))
                                      alerts.append(*alert);
                              });
        AppStateServices services;
        services.storage = &disk->storage;
        services.userDefaults = defaults.get();
        services.notifications = &notifications;
        services.timings = {0, 0, 0};
        appState = std::make_unique<AppState>(services);
    }

    void TearDown() override
    {
        ButtonPanelFileWriter::shared().flush();
        appState.reset();
        disk.reset();
    }

    PersistenceManager& store() { return disk->persistence; }
    QString folder() { return store().buttonLayoutFolder(); }
    QString fileOf(const QString& fileName) { return QDir(folder()).filePath(fileName); }

    static ButtonDefinition button(const QString& title, ButtonType type = ButtonType::category)
    {
        ButtonDefinition definition;
        definition.id = QUuid::createUuid();
        definition.title = title;
        definition.type = type;
        definition.frame = CGRectCodable{40, 120, 160, 36};
        definition.backgroundColor = QStringLiteral("#D2691E");
        definition.foregroundColor = QStringLiteral("#FFFFFF");
        return definition;
    }

    static QByteArray panelBytes(int buttonCount, bool withPalette = false)
    {
        ButtonLayoutSnapshot panel;
        for (int i = 0; i < buttonCount; ++i)
            panel.buttons.append(button(QStringLiteral("B%1").arg(i)));
        panel.createdAt = Date{700000000.0};
        if (withPalette)
            panel.dynamicPalette = DynamicButtonPalette{};
        return dumpJsonDocument(panel.toJson());
    }

    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A panel file named exactly `fileName` in the library folder.
    void writePanelFile(const QString& fileName, int buttonCount = 3)
    {
        writeFile(fileOf(fileName), panelBytes(buttonCount));
    }

    std::optional<ButtonLayoutSnapshot> readPanelFile(const QString& fileName)
    {
        const auto bytes = readWholeFile(fileOf(fileName));
        if (!bytes)
            return std::nullopt;
        try {
            return ButtonLayoutSnapshot::fromJson(parseJsonDocument(*bytes));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // Every file of the library folder with its bytes.
    QMap<QString, QByteArray> folderContents()
    {
        QMap<QString, QByteArray> contents;
        for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden))
            contents.insert(name, readWholeFile(fileOf(name)).value_or(QByteArray()));
        return contents;
    }

    static void processEventsFor(int milliseconds)
    {
        QElapsedTimer timer;
        timer.start();
        processPendingEvents();
        do {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        } while (timer.elapsed() < milliseconds);
    }

    QString root;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<StoreOnDisk> disk;
    std::unique_ptr<QObject> receiver;
    std::unique_ptr<AppState> appState;
    QList<PersistenceFailureAlert> alerts;
};
