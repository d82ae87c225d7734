#pragma once

#include "buttonpanel/ButtonLayoutLibrary.h"
#include "ui/ModalConfirmSheet.h"
#include "ui/ModalNameEntrySheet.h"
#include "ui/ModalSheet.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AppState;
class ModalEmptyState;
class ModalFooter;
class ModalManageableRow;
class PersistenceManager;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// Picks the ".bt" file to bring into the library; nothing when the user cancels.
class ButtonLayoutFileChooser {
public:
    virtual ~ButtonLayoutFileChooser() = default;
    virtual std::optional<QString> chooseLayoutFile(QWidget* parent) = 0;
};

// The platform's open panel: one file, starting in the home folder, ".bt" in any letter case.
class DialogButtonLayoutFileChooser final : public ButtonLayoutFileChooser {
public:
    std::optional<QString> chooseLayoutFile(QWidget* parent) override;
};

// Opens the home layout editor on a name; the completion gets the saved name, or nothing.
using ButtonLayoutHomeEditorOpener =
    std::function<void(const QString& layoutName, AppState& appState,
                       std::function<void(const std::optional<QString>& savedName)> completion)>;

// The layout library sheet of the home screen: two option cards (new layout, bring in a file),
// the saved layouts with their button counts (a search from six on), a menu per row to edit,
// rename, duplicate or delete, and "Use", which hands the selected name to `onSelect`. The file
// operations are ButtonLayoutLibrary's; every state starts afresh with each sheet.
class ButtonLayoutSelectionModal : public ModalSheet {
    Q_OBJECT
public:
    struct Timings {
        int homeEditorDelayMs = 200; // from closing the library to opening the home editor
    };
    static Timings& timings();

    ButtonLayoutSelectionModal(AppState& appState, PersistenceManager& store,
                               std::function<void(const QString&)> onSelect,
                               QWidget* parent = nullptr);
    ~ButtonLayoutSelectionModal() override;

    // Replace the open panel and the home editor (tests, other hosts).
    void setFileChooser(std::shared_ptr<ButtonLayoutFileChooser> chooser);
    void setHomeEditorOpener(ButtonLayoutHomeEditorOpener opener);

    ButtonLayoutLibrary& library() { return *m_library; }
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    // The listed names the search lets through, in list order.
    static QStringList filterLayouts(const QStringList& layouts, const QString& searchText);
    QStringList filteredLayouts() const;

    // --- The controls' actions -------------------------------------------------------------
    void useSelectedLayout();
    void presentCreateSheet();
    void presentRenameSheet(const QString& source);
    void presentDuplicateSheet(const QString& source);
    void presentDeleteConfirmation(const QString& name);
    void importLayoutFile();
    void openInHomeEditor(const QString& layoutName, bool isNewLayout);

    // --- What is shown ---------------------------------------------------------------------
    ModalNameEntrySheet* nameSheet() const { return m_nameSheet; }
    ModalConfirmSheet* deleteConfirmation() const { return m_deleteSheet; }
    ModalManageableRow* row(const QString& name) const;
    QList<ModalManageableRow*> visibleRows() const;
    QWidget* emptyState() const;
    QLineEdit* searchField() const { return m_searchField; }
    QLabel* countLabel() const { return m_countLabel; }
    QLabel* noMatchLabel() const { return m_noMatch; }
    ModalFooter* footer() const { return m_footer; }

private:
    void buildContent();
    void refresh();
    void rebuildRows();
    void refreshVisibility();
    void rebuildFooter();
    void showNameSheet(ModalNameEntrySheet* sheet);
    void presentImportNameSheet();

    AppState& m_appState;
    PersistenceManager& m_store;
    std::function<void(const QString&)> m_onSelect;
    std::unique_ptr<ButtonLayoutLibrary> m_library;
    std::shared_ptr<ButtonLayoutFileChooser> m_chooser;
    ButtonLayoutHomeEditorOpener m_openHomeEditor;
    QString m_searchText;

    QVBoxLayout* m_content = nullptr;
    ModalEmptyState* m_emptyState = nullptr;
    QWidget* m_savedSection = nullptr;
    QLabel* m_countLabel = nullptr;
    QWidget* m_searchRow = nullptr;
    QLineEdit* m_searchField = nullptr;
    QLabel* m_noMatch = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rowsHost = nullptr;
    QList<ModalManageableRow*> m_rows;
    QStringList m_rowNames;
    QHash<QString, QString> m_rowSubtitles;
    ModalFooter* m_footer = nullptr;
    QPointer<ModalNameEntrySheet> m_nameSheet;
    QPointer<ModalConfirmSheet> m_deleteSheet;
    std::optional<QUuid> m_shownImportId;
};

// The library sheet as the home screen presents it; it starts reading the folder at once.
ModalSheet* makeButtonLayoutSelectionModal(AppState& appState, PersistenceManager& store,
                                           std::function<void(const QString& layoutName)> onSelect,
                                           QWidget* parent);
