#pragma once

#include "production/sheets/ProductionFileImport.h"
#include "production/sheets/SheetJob.h"
#include "ui/ModalCards.h"
#include "ui/ModalSheet.h"

#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>
#include <optional>

class AppState;
class ModalFooter;
class ModalSearchField;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// What the open production holds, taken from the store when a sheet is built.
ProductionImportContext productionImportContext(const AppState& store);

// The twin sheets that bring lists of another production file (".pr") into the open one. Each
// reads and decodes the file off the main thread as soon as it is built (the loading view shows
// meanwhile; a file that cannot be read, is not a production, or is larger than any production
// shows the error view, whose button calls onCancel). Once loaded it lists the file's manual
// lists, each marked as already in the production (same name, same video), new with another
// video, or new, and warns before importing only lists that are there already. The sheets change
// nothing: onImport and onCancel are the caller's, who closes the sheet (dismiss()) in both.
// `loadAnalyses` (any thread) gives the saved analyses, for a file that carries no marks.
class ProductionImportSheet : public ModalSheet {
    Q_OBJECT
public:
    enum class State { loading, failed, loaded };

    State state() const { return m_state; }
    const QString& loadError() const { return m_loadError; }
    // The decoded file, marks filled; none until loaded.
    const ProductionSnapshot* snapshot() const;
    const QList<ImportListEntry>& fileLists() const { return m_entries; }
    QList<ImportListEntry> filteredLists() const;
    void setSearchText(const QString& text);
    // The lists that Import hands on: the chosen ones here, all of them in the production sheet.
    virtual QList<ImportListEntry> listsToImport() const = 0;
    QList<ModalSummaryLabel> importSummaryLabels() const;
    void confirmImport();
    void importAnyway();
    bool showingDuplicateWarning() const { return m_warning != nullptr; }
    void cancel();

    ModalFooter* footer() const { return m_footer; }
    // The rows shown so far; a long file's rows arrive a few at a time.
    QList<QWidget*> rowViews() const;
    bool allRowsShown() const { return m_pendingRows.isEmpty(); }
    QWidget* noMatchLabel() const { return m_noMatch; }

signals:
    void loadFinished();

protected:
    struct Texts {
        QString title;
        QString subtitle;
        int rowsMaximumHeight = 280;
        QString warningMessage;
    };
    ProductionImportSheet(const QString& productionFile, ProductionImportContext context,
                          std::function<QList<AnalysisSnapshot>()> loadAnalyses,
                          std::function<void()> onCancel, QWidget* parent);
    // Starts the read; subclasses call it last in their constructor.
    void begin(const Texts& texts);
    virtual void handOn() = 0;
    virtual QWidget* makeRow(const ImportListEntry& entry, QWidget* parent) = 0;
    virtual bool primaryDisabled() const = 0;
    virtual QWidget* makeSelectionLine(QWidget*) { return nullptr; }
    virtual QWidget* makeNoMatchText(const QString& trimmedSearch, QWidget* parent) = 0;
    void cancelFromKeyboard() override { cancel(); }
    void refreshLoaded();
    void rebuildRows();

    QVBoxLayout* m_rowsLayout = nullptr;

private:
    void showLoaded(LoadedProductionImport loaded);
    void showFailure(const QString& error);
    void buildLoadedBody();
    void refreshSummary();
    void addPendingRows();

    QString m_productionFile;
    ProductionImportContext m_context;
    std::function<QList<AnalysisSnapshot>()> m_loadAnalyses;
    std::function<void()> m_onCancel;
    Texts m_texts;
    State m_state = State::loading;
    QString m_loadError;
    std::optional<ProductionSnapshot> m_snapshot;
    QList<ImportListEntry> m_entries;
    QString m_searchText;
    static constexpr qsizetype kRowsPerTurn = 8;
    QList<ImportListEntry> m_pendingRows;
    QTimer m_rowFill;
    SheetJob m_load;
    QWidget* m_loadingView = nullptr;
    QWidget* m_errorView = nullptr;
    QWidget* m_loadedView = nullptr;
    QWidget* m_summary = nullptr;
    QVBoxLayout* m_summaryHolder = nullptr;
    ModalSearchField* m_search = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_noMatch = nullptr;
    QVBoxLayout* m_noMatchHolder = nullptr;
    ModalFooter* m_footer = nullptr;
    QPointer<QMessageBox> m_warning;
};

// Choose lists of the file ("production.importar.listas").
class ImportListsModal : public ProductionImportSheet {
    Q_OBJECT
public:
    ImportListsModal(const QString& productionFile, ProductionImportContext context,
                     std::function<QList<AnalysisSnapshot>()> loadAnalyses,
                     std::function<void(const ProductionSnapshot& snapshot,
                                        const QSet<QUuid>& selectedListIds)>
                         onImport,
                     std::function<void()> onCancel, QWidget* parent = nullptr);

    const QSet<QUuid>& selectedListIds() const { return m_selected; }
    void toggleListSelection(const QUuid& id);
    void selectAllVisibleLists();
    void deselectVisibleLists();
    QList<ImportListEntry> listsToImport() const override;
    QLabel* selectionLabel() const { return m_selectionLabel; }

protected:
    void handOn() override;
    QWidget* makeRow(const ImportListEntry& entry, QWidget* parent) override;
    bool primaryDisabled() const override { return m_selected.isEmpty(); }
    QWidget* makeSelectionLine(QWidget* parent) override;
    QWidget* makeNoMatchText(const QString& trimmedSearch, QWidget* parent) override;

private:
    void refreshSelection();

    std::function<void(const ProductionSnapshot&, const QSet<QUuid>&)> m_onImport;
    QSet<QUuid> m_selected;
    QLabel* m_selectionLabel = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_none = nullptr;
};

// Take every list of the file ("production.importar.produccion").
class ImportProductionModal : public ProductionImportSheet {
    Q_OBJECT
public:
    ImportProductionModal(const QString& productionFile, ProductionImportContext context,
                          std::function<QList<AnalysisSnapshot>()> loadAnalyses,
                          std::function<void(const ProductionSnapshot& snapshot)> onImport,
                          std::function<void()> onCancel, QWidget* parent = nullptr);

    QList<ImportListEntry> listsToImport() const override { return fileLists(); }

protected:
    void handOn() override;
    QWidget* makeRow(const ImportListEntry& entry, QWidget* parent) override;
    bool primaryDisabled() const override { return fileLists().isEmpty(); }
    QWidget* makeNoMatchText(const QString& trimmedSearch, QWidget* parent) override;

private:
    std::function<void(const ProductionSnapshot&)> m_onImport;
};
