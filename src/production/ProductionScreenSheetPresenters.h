#pragma once

#include "production/ProductionScreenStandIns.h"
#include "production/addclips/ProductionAddClipsContents.h"

#include <QPointer>

#include <functional>
#include <memory>

class AppState;
class PersistenceManager;
class ProductionAddClipsWindowPresenter;
class UserDefaults;

// The production screen's own sheets over the store: the new list's name, the merge of lists,
// the imports of a production file and the add-clips windows. What is not built yet (court view,
// send sheet, preferences, diagram editor, preview, export) stays the stand-in's.
//
// The import sheets change nothing themselves: the lists sheet's import goes to the store here,
// the production sheet's to the screen's onImport; both sheets are closed here. The add-clips
// windows belong to `windowOwner()`'s window and show `contents` (the stand-in contents when
// none). Threading: main thread only.
class ProductionScreenSheetPresenters : public StandInProductionScreenPresenters {
public:
    ProductionScreenSheetPresenters(AppState& store, PersistenceManager& persistence,
                                    UserDefaults& defaults, std::function<QWidget*()> windowOwner,
                                    std::unique_ptr<ProductionAddClipsContents> contents = {});
    ~ProductionScreenSheetPresenters() override;

    ModalSheet* makeCreateListSheet(
        const QStringList& existingNames,
        std::function<void(const QString& name, bool goToTimeline)> onConfirm,
        std::function<void()> onCancel, QWidget* parent) override;
    ModalSheet* makeMergeListsSheet(const QString& sourceListName,
                                    const QList<ProductionList>& availableLists,
                                    std::function<void(const QList<QUuid>& listIds)> onSelectLists,
                                    std::function<void()> onCancel, QWidget* parent) override;
    ModalSheet* makeImportListsSheet(const QString& path, std::function<void()> onClose,
                                     QWidget* parent) override;
    ModalSheet* makeImportProductionSheet(const QString& path,
                                          std::function<void(const ProductionSnapshot&)> onImport,
                                          std::function<void()> onCancel,
                                          QWidget* parent) override;
    void openAddClipsWindows(const ProductionAddClipsWindowsRequest& request) override;
    void closeAddClipsWindows() override;

    // The open flow's windows; none when closed.
    ProductionAddClipsWindowPresenter* addClipsWindows() const { return m_addClips.get(); }

private:
    AppState& m_store;
    PersistenceManager& m_persistence;
    UserDefaults& m_defaults;
    std::function<QWidget*()> m_windowOwner;
    std::unique_ptr<ProductionAddClipsContents> m_contents;
    std::unique_ptr<ProductionAddClipsWindowPresenter> m_addClips;
};
