#pragma once

#include "app/RecentProductionsView.h"
#include "model/Mark.h"
#include "ui/ModalSheet.h"

#include <QSet>

#include <functional>

class HomeItemCard;
class ModalHeader;
class PersistenceManager;
class QScrollArea;
class QVBoxLayout;

// Every production file (at most 100) in a sheet, read once when the sheet shows.
class HomeAllProductionsSheet : public ModalSheet {
    Q_OBJECT
public:
    HomeAllProductionsSheet(PersistenceManager& store, HomeProductionActions actions,
                            std::function<void()> onClose, QWidget* parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    const QList<HomeProductionItem>& items() const { return m_items; }
    QList<HomeItemCard*> rows() const { return m_rows; }
    ModalHeader* header() const { return m_header; }

protected:
    void showEvent(QShowEvent* event) override;
    void cancelFromKeyboard() override;

private:
    void load();
    void rebuild();

    PersistenceManager& m_store;
    HomeProductionActions m_actions;
    std::function<void()> m_onClose;
    QList<HomeProductionItem> m_items;
    bool m_isLoading = true;
    bool m_loadStarted = false;
    QVBoxLayout* m_content = nullptr;
    ModalHeader* m_header = nullptr;
    QList<HomeItemCard*> m_rows;
};

// Every analysed video in a sheet, in the order given.
class HomeAllAnalysesSheet : public ModalSheet {
    Q_OBJECT
public:
    struct Inputs {
        QList<Media> mediaItems;
        QSet<QUuid> chalkvaneImportMediaIds;
        std::function<bool(const QUuid&)> canResumeAnalysis;
        std::function<void(const QUuid&)> onOpenAnalysis;
        std::function<void(const QUuid&)> onEditAnalysis;
        std::function<void(const QUuid&)> onDeleteAnalysis;
        std::function<void()> onClose;
    };

    explicit HomeAllAnalysesSheet(Inputs inputs, QWidget* parent = nullptr);
    QList<HomeItemCard*> rows() const { return m_rows; }
    ModalHeader* header() const { return m_header; }

protected:
    void cancelFromKeyboard() override;

private:
    Inputs m_inputs;
    ModalHeader* m_header = nullptr;
    QList<HomeItemCard*> m_rows;
};
