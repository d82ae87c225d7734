#pragma once

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

// The filter value that lets every value of a column through.
inline const QString kAll = QStringLiteral("__quillmere_filter_all__");

// The catalogue over real settings and a real store in a temporary folder.
class CatalogFixture : public ::testing::Test {
protected:
    using Kind = PlayLibraryMetadataCatalog::Kind;

    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("catalogviews"));
        defaults = std::make_unique<UserDefaults>(root + "/defaults.ini");
        store = std::make_unique<PersistenceManager>(root + "/data", root + "/internal",
                                                     *defaults, center);
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, *store);
    }

    void TearDown() override
    {
        catalog.reset();
        store.reset();
    }

    static Play play(const QString& name, const QString& season, const QString& team,
                     const QString& group, int players = 0)
    {
        Play play;
        play.id = QUuid::createUuid();
        play.name = name;
        play.season = season;
        play.team = team;
        play.group = group;
        if (players > 0) {
            PlayStep step;
            for (int i = 0; i < players; ++i)
                step.players.append(PlayPlayer{});
            play.steps.append(step);
        }
        return play;
    }

    void saveLibrary(const QList<Play>& plays)
    {
        PlaybookDocument library = store->defaultPlaybookLibrary();
        library.plays = plays;
        store->savePlaybook(library);
    }

    // The menu's entries as shown: text, with "✓" before a checked one and "(off)" after a
    // disabled one; "—" for a separator.
    static QStringList entries(QMenu* menu)
    {
        QStringList shown;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                shown << QStringLiteral("—");
                continue;
            }
            QString text = action->text();
            if (action->isChecked())
                text.prepend(QStringLiteral("✓"));
            if (!action->isEnabled())
                text.append(QStringLiteral("(off)"));
            shown << text;
        }
        return shown;
    }

    static QAction* entry(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    static QString L(const char* key) { return localizedAppString(QString::fromUtf8(key)); }

    QString root;
    NotificationCenter center;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
};
