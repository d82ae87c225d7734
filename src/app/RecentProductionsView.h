#pragma once

#include "model/Date.h"
#include "model/ProductionSnapshot.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class PersistenceManager;
class NotificationCenter;
class HomeItemCard;
class QLabel;
class QPushButton;
class QVBoxLayout;

// One production file as the home lists show it.
struct HomeProductionItem {
    QString url;
    QString name;
    std::optional<QUuid> mediaId;
    Date createdAt;
    bool isChalkvaneImport = false;

    bool operator==(const HomeProductionItem&) const = default;

    // The creation date, else the modification date, else the time of mapping.
    static HomeProductionItem from(const ProductionFileSummary& summary, const Date& now);
    static QList<HomeProductionItem> from(const QList<ProductionFileSummary>& summaries);
};

// What the home lists do with a production; the home screen passes the window's flows on.
struct HomeProductionActions {
    std::function<void(const QString& path)> onOpenProductionFile;
    std::function<void(const QString& name, const std::optional<QUuid>& mediaId)> onEditProduction;
    std::function<void(const QString& path, const std::optional<QUuid>& mediaId,
                       const QString& name)>
        onDeleteProduction;
};

// The most recent production files of the home screen. It reloads when shown, when the home
// screen toggles its reload token and whenever a production file is written; a load that the
// store answers empty is retried in a later turn, and only the newest load's answer is
// applied.
class RecentProductionsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSummaryLimit = 100;

    RecentProductionsView(PersistenceManager& store, NotificationCenter& notifications,
                          HomeProductionActions actions, int displayLimit,
                          std::function<void()> onShowAll, QWidget* parent = nullptr);

    void setReloadToken(bool token);
    void reload();

    bool isLoading() const { return m_isLoading; }
    int loadGeneration() const { return m_loadGeneration; }
    int totalCount() const { return m_totalCount; }
    const QList<HomeProductionItem>& productions() const { return m_productions; }
    QList<HomeItemCard*> cards() const;
    QPushButton* showAllButton() const { return m_showAll; }
    QLabel* emptyLabel() const { return m_empty; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyResult(int generation, const QList<HomeProductionItem>& items);
    void setProductions(const QList<HomeProductionItem>& items);
    void rebuild();

    PersistenceManager& m_store;
    HomeProductionActions m_actions;
    int m_displayLimit;
    std::function<void()> m_onShowAll;
    std::optional<bool> m_reloadToken;
    bool m_shownOnce = false;

    QList<HomeProductionItem> m_productions;
    bool m_isLoading = true;
    int m_loadGeneration = 0;
    int m_totalCount = 0;

    QVBoxLayout* m_layout;
    QWidget* m_spinner = nullptr;
    QLabel* m_empty = nullptr;
    QPushButton* m_showAll = nullptr;
    QList<QPointer<HomeItemCard>> m_cards;
};
