#pragma once

#include "storage/PersistenceManager.h"

#include <gtest/gtest.h>

// A play of one empty step saved in the play library of the store the program uses, where the
// diagram screen lists it.
inline Play saveSharedLibraryPlay(const QString& name)
{
    PersistenceManager& shared = PersistenceManager::shared();
    PlaybookDocument library = shared.defaultPlaybookLibrary();
    Play play;
    play.id = QUuid::createUuid();
    play.name = name;
    play.steps = {PlayStep::makeEmpty()};
    play.createdAt = play.updatedAt = Date{1000.0};
    library.plays.append(play);
    EXPECT_TRUE(shared.savePlaybook(library));
    return play;
}
