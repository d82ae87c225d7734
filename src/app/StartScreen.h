#pragma once

#include "app/HomeAllItemsSheets.h"
#include "app/HomeCards.h"
#include "app/RecentProductionsView.h"
#include "model/Mark.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class ActiveAnalysisCard;
class HomeAllAnalysesSheet;
class HomeAllProductionsSheet;
class HomeHeader;
class HomeItemCard;
class NotificationCenter;
class PersistenceManager;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class StatsGrid;

// What the home screen shows and what its controls ask of the window.
struct StartScreenInputs {
    QList<Media> mediaItems;
    int analysisCount = 0;
    int buttonLayoutCount = 0;
    int productionCount = 0;
    std::optional<Media> currentMedia;
    std::function<void()> onNewAnalysis;
    std::function<void()> onResumeAnalysis;
    std::function<void()> onOpenProduction;
    std::function<void(const QString& path)> onOpenProductionFile;
    std::function<void(const QUuid&)> onOpenAnalysis;
    std::function<void(const QUuid&)> onDeleteAnalysis;
    std::function<void(const QUuid&)> onEditAnalysis;
    std::function<void(const QString& name, const std::optional<QUuid>& mediaId)> onEditProduction;
    std::function<void(const QString& path, const std::optional<QUuid>& mediaId,
                       const QString& displayName)>
        onDeleteProduction;
    bool productionsReloadToken = false;
    std::function<bool(const QUuid&)> canResumeAnalysis;
    QSet<QUuid> chalkvaneImportMediaIds;
    std::function<void()> onOpenButtonLayout;
    std::function<void()> onOpenDiagramMode;
    std::function<void()> onOpenEditor;
    int playbookCount = 0;
    std::function<void()> onOpenPreferences;
};

// The home screen: the product header with help and preferences, the analysis still open in
// memory, the four statistic cards with the way into the video editor, and the recent analyses
// and productions, each with a sheet of all of them. It owns no data; the window hands it new inputs whenever they change.
class StartScreen : public QWidget {
    Q_OBJECT
public:
    StartScreen(PersistenceManager& store, NotificationCenter& notifications,
                const StartScreenInputs& inputs, QWidget* parent = nullptr);

    void setInputs(const StartScreenInputs& inputs);
    const StartScreenInputs& inputs() const { return m_inputs; }

    bool showingAllAnalyses() const { return m_allAnalyses != nullptr; }
    bool showingAllProductions() const { return m_allProductions != nullptr; }
    void setShowingAllAnalyses(bool showing);
    void setShowingAllProductions(bool showing);

    HomeHeader* header() const { return m_header; }
    // What shows the home when the window is shorter (or narrower) than it.
    QScrollArea* scroller() const { return m_scroller; }
    ActiveAnalysisCard* activeAnalysisCard() const { return m_activeCard; }
    StatsGrid* statsGrid() const { return m_stats; }
    QList<HomeItemCard*> analysisCards() const;
    QPushButton* allAnalysesButton() const { return m_allAnalysesButton; }
    QLabel* noAnalysesLabel() const { return m_noAnalyses; }
    RecentProductionsView* recentProductions() const { return m_recent; }
    HomeAllAnalysesSheet* allAnalysesSheet() const { return m_allAnalyses; }
    HomeAllProductionsSheet* allProductionsSheet() const { return m_allProductions; }

private:
    void rebuildActiveCard();
    void rebuildAnalyses();
    HomeProductionActions productionActions();

    PersistenceManager& m_store;
    StartScreenInputs m_inputs;
    QScrollArea* m_scroller;
    QVBoxLayout* m_layout;
    HomeHeader* m_header;
    QPointer<ActiveAnalysisCard> m_activeCard;
    StatsGrid* m_stats;
    QVBoxLayout* m_analysesColumn;
    QList<QPointer<HomeItemCard>> m_analysisCards;
    // What the analysis cards on screen were built from: each card's analysis and look, and
    // whether "See all" shows.
    struct BuiltAnalyses {
        QList<std::pair<QUuid, HomeItemCard::Item>> cards;
        bool showAll = false;
        bool operator==(const BuiltAnalyses&) const = default;
    };
    std::optional<BuiltAnalyses> m_builtAnalyses;
    QPointer<QPushButton> m_allAnalysesButton;
    QPointer<QLabel> m_noAnalyses;
    RecentProductionsView* m_recent;
    QPointer<HomeAllAnalysesSheet> m_allAnalyses;
    QPointer<HomeAllProductionsSheet> m_allProductions;
};
