#pragma once

#include "ui/FileSelectionListing.h"
#include "ui/FileSelectionOperations.h"
#include "ui/FileSelectionTypes.h"
#include "ui/ModalConfirmSheet.h"
#include "ui/ModalNameEntrySheet.h"
#include "ui/ModalSheet.h"
#include "ui/RenameModal.h"

#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class FileSelectionDocumentStore;
class FileSelectionListView;
class ModalFooter;
class PersistenceManager;
class QLabel;
class QLineEdit;

// What the picker hands back to the window. Each option callback is shown as a card only when
// given; the window passes onOpen, onCancel and onBrowseElsewhere for both kinds, and the other
// cards of its kind.
struct FileSelectionCallbacks {
    std::function<void(const QString& path)> onOpen;
    std::function<void()> onCancel;
    std::function<void()> onNew;
    std::function<void()> onImportXML;
    std::function<void()> onImportCV;
    std::function<void()> onBrowseElsewhere;
    std::function<void()> onNewFromAnalysis;
    std::function<void()> onNewStandalone;
    std::function<void()> onMergeProductions;
    std::function<void()> onImportNAC;
};

// The sheet from which a saved analysis or production is opened: the folder's files newest
// first with a search over their names, option cards leading to the window's other ways in, and
// rename, duplicate and delete on each file. Opening and the cards close the sheet first and
// then call back; cancelling calls back first. The list is read after the sheet shows and again
// after every file operation.
class FileSelectionModal : public ModalSheet {
    Q_OBJECT
public:
    struct IdentifiedFileURL {
        QUuid id;
        QString url;
        QString displayName;
    };
    struct IdentifiedDuplicateFile {
        QUuid id;
        QString url;
        QString suggestedName;
    };

    FileSelectionModal(FileSelectionType fileType, FileSelectionCallbacks callbacks,
                       PersistenceManager& store, FileSelectionDocumentStore& documents,
                       QWidget* parent = nullptr);
    ~FileSelectionModal() override;

    FileSelectionType fileType() const { return m_fileType; }

    // --- Listing -----------------------------------------------------------------------
    void loadFiles();
    void cancelLoading();
    bool isLoading() const { return m_isLoading; }
    const QStringList& availableFiles() const { return m_listing.files; }
    QString displayName(const QString& path) const;
    QStringList filteredFiles() const { return m_listing.filteredFiles(m_searchText); }
    QStringList existingNames(const std::optional<QString>& leftOut = std::nullopt) const;
    std::optional<QString> fileNamed(const QString& name) const;
    QString fileSubtitle(const QString& path) const;

    // --- Selection and search ----------------------------------------------------------
    const std::optional<QString>& selectedFile() const { return m_selectedFile; }
    void selectFile(const QString& path);
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);

    // --- Ending ------------------------------------------------------------------------
    void openSelectedFile();
    void cancelModal();
    void runOption(const std::function<void()>& callback);

    // --- File operations ---------------------------------------------------------------
    void requestRename(const QString& path);
    void requestDuplicate(const QString& path);
    void requestDelete(const QString& path);
    void performRename(const QString& path, const QString& newName);
    void performDuplicate(const QString& path, const QString& name);
    void performDelete(const QString& path);
    const std::optional<IdentifiedFileURL>& fileToRename() const { return m_fileToRename; }
    const std::optional<IdentifiedDuplicateFile>& fileToDuplicate() const
    {
        return m_fileToDuplicate;
    }
    const std::optional<IdentifiedFileURL>& fileToDelete() const { return m_fileToDelete; }
    RenameModal* renameSheet() const { return m_renameSheet; }
    ModalNameEntrySheet* duplicateSheet() const { return m_duplicateSheet; }
    ModalConfirmSheet* deleteSheet() const { return m_deleteSheet; }

    // --- Parts, for the window and tests ------------------------------------------------
    FileSelectionListView* listView() const { return m_list; }
    QLineEdit* searchField() const { return m_searchField; }
    ModalFooter* footer() const { return m_footer; }
    QLabel* countLabel() const { return m_count; }
    QLabel* noMatchLabel() const { return m_noMatch; }
    QWidget* loadingState() const { return m_loadingState; }
    QWidget* emptyState() const { return m_emptyState; }
    QWidget* fileListArea() const { return m_fileArea; }
    QList<QWidget*> optionCards() const { return m_cards; }

signals:
    // The list was read and shown.
    void filesPublished();

protected:
    void cancelFromKeyboard() override { cancelModal(); }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildOptionCards(class ModalSheetLayout* body);
    QWidget* buildFileArea(QWidget* parent);
    void publish(const FileSelectionListing& listing);
    void refreshState();
    void refreshRows();
    void showMenu(const QString& path, const QPoint& globalAnchor);
    void afterOperation(const std::optional<QString>& selectName);

    FileSelectionType m_fileType;
    FileSelectionCallbacks m_callbacks;
    PersistenceManager& m_store;
    std::unique_ptr<FileSelectionOperations> m_operations;
    FileSelectionLoader* m_loader;

    FileSelectionListing m_listing;
    std::optional<QString> m_selectedFile;
    bool m_isLoading = true;
    bool m_loadedOnce = false;
    QString m_searchText;
    std::optional<QString> m_pendingSelectionName;
    std::optional<IdentifiedFileURL> m_fileToRename;
    std::optional<IdentifiedDuplicateFile> m_fileToDuplicate;
    std::optional<IdentifiedFileURL> m_fileToDelete;
    QPointer<RenameModal> m_renameSheet;
    QPointer<ModalNameEntrySheet> m_duplicateSheet;
    QPointer<ModalConfirmSheet> m_deleteSheet;

    QList<QWidget*> m_cards;
    QWidget* m_loadingState = nullptr;
    QWidget* m_emptyState = nullptr;
    QWidget* m_fileArea = nullptr;
    QWidget* m_searchRow = nullptr;
    QLineEdit* m_searchField = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_noMatch = nullptr;
    FileSelectionListView* m_list = nullptr;
    ModalFooter* m_footer = nullptr;
};
