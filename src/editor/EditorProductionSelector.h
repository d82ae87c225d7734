#pragma once

#include "model/ProductionSnapshot.h"
#include "production/sheets/SheetJob.h"
#include "ui/ModalSheet.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ModalFooter;
class PersistenceManager;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// One production file of the picker: its name and number of lists; a click selects it.
class ProductionFileRow : public QFrame {
    Q_OBJECT
public:
    ProductionFileRow(const QString& fileName, qint64 listCount, bool isSelected,
                      std::function<void()> onSelect, QWidget* parent = nullptr);
    bool isSelected() const { return m_selected; }
    QLabel* subtitleLabel() const { return m_subtitle; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onSelect;
    bool m_selected;
    QLabel* m_subtitle;
};

// The sheet in which the editor's production is chosen: the store's production files, read off
// the main thread each time the sheet shows (a hidden sheet drops its load), sorted by name.
// Open reads and decodes the chosen file, closes and hands the snapshot to onSelect; a file that
// cannot be read or decoded opens nothing and keeps the sheet as it is.
class EditorProductionSelectorModal : public ModalSheet {
    Q_OBJECT
public:
    struct ProductionFileItem {
        QString id; // the path
        QString name;
        qint64 listCount = 0;
        QString path;
    };

    EditorProductionSelectorModal(PersistenceManager& persistence,
                                  std::function<void(const ProductionSnapshot&)> onSelect,
                                  std::function<void()> onCancel, QWidget* parent = nullptr);

    // By name, compared by code point after canonical composition; equal names keep their order.
    static QList<ProductionFileItem> sortedItems(QList<ProductionFileItem> items);

    bool isLoading() const { return m_loading; }
    const QList<ProductionFileItem>& availableFiles() const { return m_files; }
    const std::optional<QString>& selectedPath() const { return m_selected; }
    void loadFiles();
    void stopLoading();
    void selectFile(const QString& path);
    void openSelectedFile();
    void cancel();

    ModalFooter* footer() const { return m_footer; }
    QList<ProductionFileRow*> rowViews() const;

signals:
    void filesChanged();

protected:
    void cancelFromKeyboard() override { cancel(); }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();

    PersistenceManager& m_persistence;
    std::function<void(const ProductionSnapshot&)> m_onSelect;
    std::function<void()> m_onCancel;
    QList<ProductionFileItem> m_files;
    std::optional<QString> m_selected;
    bool m_loading = true;
    SheetJob m_loadJob;
    QStackedWidget* m_body = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    ModalFooter* m_footer = nullptr;
};
