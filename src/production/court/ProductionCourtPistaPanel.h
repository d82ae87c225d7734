#pragma once

#include "production/ProductionScreenPresenters.h"
#include "ui/ModalSheet.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AppState;
class BasketballCourtShotChartView;
class CourtPistaChartColumn;
class CourtPistaKeyboardMonitorView;
class ElidedLabel;
class ModalSheet;
class ProductionCourtPistaController;
class ProductionCourtPistaVideoSidebar;
class ProductionPistaWindowCloseGuard;
class QGraphicsDropShadowEffect;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class QVariantAnimation;
class UserDefaults;

// The court view of the production screen: the production video's marks on the shot chart with
// its filters and search, the video sidebar that plays them, and a header that adds the marks
// under the filter to a production list or makes a new list of them. A double click opens the
// clip made from a mark in the clip preview laid over the view, or the mark's in/out sheet. The
// state and the operations are the controller's; this widget shows them and presents sheets.
class ProductionCourtPistaPanel : public QWidget {
    Q_OBJECT
public:
    using ClipPreviewMaker =
        std::function<QWidget*(const ProductionClipPreviewRequest& request, QWidget* parent)>;

    struct Services {
        AppState* store = nullptr;
        UserDefaults* defaults = nullptr;
        // Builds the clip preview; none shows no preview.
        ClipPreviewMaker makeClipPreview;
        // Asked when the video of a mark to play cannot be found.
        std::function<void(const QUuid& mediaId, const QString& videoFilename,
                           const std::optional<QString>& formerPath)>
            onVideoNeedsRelinking;
    };

    ProductionCourtPistaPanel(Services services, std::function<void()> onBack,
                              QWidget* parent = nullptr);
    ~ProductionCourtPistaPanel() override;

    ProductionCourtPistaController& controller() const { return *m_controller; }
    CourtPistaChartColumn* chartColumn() const { return m_column; }
    BasketballCourtShotChartView* chart() const { return m_chart; }
    ProductionCourtPistaVideoSidebar* sidebar() const { return m_sidebar; }
    QSplitter* splitter() const { return m_splitter; }
    ElidedLabel* titleLabel() const { return m_title; }
    QToolButton* targetListButton() const { return m_targetButton; }
    QMenu* targetListMenu() const { return m_targetMenu; }
    QPushButton* addMarksButton() const { return m_addButton; }
    QPushButton* backButton() const { return m_back; }
    QLabel* banner() const { return m_banner; }
    // 0 while the banner is gone, 1 while it is fully shown, between while it comes or goes.
    double bannerOpacity() const { return m_bannerProgress; }
    CourtPistaKeyboardMonitorView* keyMonitor() const { return m_keyMonitor; }
    ProductionPistaWindowCloseGuard* closeGuard() const { return m_closeGuard; }
    ModalSheet* openSheet() const { return m_sheet; }
    QWidget* previewOverlay() const { return m_previewOverlay; }

    // Rebuilds the target menu's entries (also done each time it opens).
    void rebuildTargetListMenu();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeHeader();
    void connectStore();
    void feedColumn();
    void refresh();
    void placeBanner();
    // Slides and fades the banner towards shown (1) or hidden (0) over 0.2 s.
    void animateBanner(double target);
    void applyBannerOpacity();
    static constexpr int kBannerShadowRoom = 16;
    void presentAppendConfirmation();
    void presentNewListSheet();
    void presentMarkInOutSheet();
    void presentSheet(ModalSheet* sheet);
    void showPreview();
    void closePreviewOverlay();

    Services m_services;
    AppState& m_store;
    std::function<void()> m_onBack;
    ProductionCourtPistaController* m_controller;
    bool m_appeared = false;
    qsizetype m_listCount = 0;
    qsizetype m_markCount = 0;

    ElidedLabel* m_title = nullptr;
    QToolButton* m_targetButton = nullptr;
    QMenu* m_targetMenu = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_back = nullptr;
    QSplitter* m_splitter = nullptr;
    CourtPistaChartColumn* m_column = nullptr;
    BasketballCourtShotChartView* m_chart = nullptr;
    ProductionCourtPistaVideoSidebar* m_sidebar = nullptr;
    QWidget* m_bannerHolder = nullptr;
    QLabel* m_banner = nullptr;
    QGraphicsDropShadowEffect* m_bannerShadow = nullptr;
    double m_bannerAppliedOpacity = -1;
    QPointer<QVariantAnimation> m_bannerAnimation;
    double m_bannerProgress = 0; // 0 hidden above the top edge, 1 shown
    bool m_bannerShown = false;
    CourtPistaKeyboardMonitorView* m_keyMonitor = nullptr;
    ProductionPistaWindowCloseGuard* m_closeGuard = nullptr;
    QPointer<ModalSheet> m_sheet;
    QWidget* m_previewOverlay = nullptr;
    QPointer<QWidget> m_preview;
};

// The court view for the production screen's presenters.
QWidget* makeProductionCourtView(ProductionCourtPistaPanel::Services services,
                                 std::function<void()> onBack, QWidget* parent);
