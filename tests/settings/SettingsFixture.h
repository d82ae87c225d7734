#pragma once

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "settings/QuillmereProfileSession.h"
#include "settings/SettingsEnvironment.h"
#include "state/AppState.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "state/StoreOnDisk.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

// Open panels that answer from a script: each call takes the next answer (none: cancelled) and
// records what it was asked.
class ScriptedSettingsPanels : public SettingsPanels {
public:
    std::optional<QString> chooseImage(const QString& title, const QString& message,
                                       const QStringList& nameFilters) override
    {
        imageRequests << title + QStringLiteral(" | ") + message;
        lastNameFilters = nameFilters;
        return next();
    }
    std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) override
    {
        folderStarts << startFolder;
        folderTitles << title;
        return next();
    }

    std::deque<std::optional<QString>> answers;
    QStringList imageRequests;
    QStringList lastNameFilters;
    QStringList folderStarts;
    QStringList folderTitles;

private:
    std::optional<QString> next()
    {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// A real store, settings, profile and catalogue in a temporary folder, wired as the application
// wires them; the language starts in Spanish.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("settings"));
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
        disk = std::make_unique<StoreOnDisk>(QDir(root).filePath("data"),
                                             QDir(root).filePath("internal"), *defaults,
                                             NotificationCenter::defaultCenter());
        AppStateServices services;
        services.storage = &disk->storage;
        services.userDefaults = defaults.get();
        services.notifications = &NotificationCenter::defaultCenter();
        services.timings = {0, debounceMs, 0};
        store = std::make_unique<AppState>(services);
        profile = std::make_unique<QuillmereProfileSession>(
            disk->persistence.internalStorageRootURL(), *defaults);
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, disk->persistence);
        languageBefore = QuillmereLanguageSettings::shared().preference();
        QuillmereLanguageSettings::shared().setPreference(QuillmereLanguagePreference::spanish);
    }

    void TearDown() override
    {
        window.reset();
        QuillmereLanguageSettings::shared().setPreference(languageBefore);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window the sheets open over.
    QWidget& showWindow()
    {
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        window->show();
        return *window;
    }

    SettingsEnvironment environment()
    {
        SettingsEnvironment env;
        env.store = store.get();
        env.profile = profile.get();
        env.catalog = catalog.get();
        env.language = &QuillmereLanguageSettings::shared();
        env.notifications = &NotificationCenter::defaultCenter();
        env.defaults = defaults.get();
        env.panels = &panels;
        return env;
    }

    // A picture file of the given format at `name` in the temporary folder.
    QString writeImage(const QString& name, const char* format, QSize size = {40, 30},
                       QColor color = Qt::red) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = QDir(root).filePath(name);
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }

    QString writeBytes(const QString& name, const QByteArray& bytes) const
    {
        const QString path = QDir(root).filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QByteArray readBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList profileFiles() const
    {
        return QDir(profile->profileDirectoryPath())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    QString layoutsFile(const char* name) const
    {
        return QDir(disk->persistence.internalStorageRootURL())
            .filePath(QStringLiteral("Layouts/") + QString::fromLatin1(name));
    }

    // Long enough that a test making its changes in one quiet period still does so on a machine
    // busy with other tests.
    static constexpr int debounceMs = 250;
    QString root;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<StoreOnDisk> disk;
    std::unique_ptr<AppState> store;
    std::unique_ptr<QuillmereProfileSession> profile;
    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    ScriptedSettingsPanels panels;
    std::unique_ptr<QWidget> window;
    QuillmereLanguagePreference languageBefore = QuillmereLanguagePreference::spanish;
};

// A HEIC file made with libheif's own encoder; empty when no HEVC encoder is installed.
QByteArray makeHeicBytes(int width, int height);
