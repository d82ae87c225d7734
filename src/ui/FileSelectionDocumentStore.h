#pragma once

#include "model/AnalysisSnapshot.h"

#include <QString>
#include <QUuid>

// The document operations of the application store that the file picker runs on a listed file.
// Each works to completion on the main thread and reports its own failures as failure alerts;
// the picker learns nothing of them and reloads its list afterwards.
class FileSelectionDocumentStore {
public:
    virtual ~FileSelectionDocumentStore() = default;

    // The analysis of the media takes the new video name; its file is written under the new
    // name before the media's other analysis files are removed.
    virtual void renameAnalysis(const QUuid& mediaId, const QString& newName) = 0;
    // The production of the media takes the new name inside its file.
    virtual void renameProduction(const QUuid& mediaId, const QString& newName) = 0;
    // An independent production moves to the file of its new name.
    virtual void renameStandaloneProduction(const QString& currentName, const QString& newName) = 0;
    // Puts a complete analysis into the store without writing it.
    virtual void upsertAnalysisSnapshot(const AnalysisSnapshot& snapshot) = 0;
    // Removes the media's analysis from the store and its analysis files from disk.
    virtual void deleteAnalysis(const QUuid& mediaId) = 0;
    // Removes a production file; the store lets go of it when it was the open one.
    virtual bool deleteProductionAtURL(const QString& path) = 0;
};
