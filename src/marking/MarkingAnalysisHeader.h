#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class AppState;
class MarkingViewModel;
class MarkingWorkspaceSession;
class MarkingWindowManager;
class QHBoxLayout;
class QMenu;

// The bar at the top of the marking screen: the brand, the viewer size and layout menu, the
// court chart window, the tools menu and the ways home and to production. It adapts to its own
// width in three classes and, when narrow, folds most controls into a "more" menu. Every control
// acts at once through the window manager, the session or the screen's callbacks.
class MarkingAnalysisHeader : public QWidget {
    Q_OBJECT
public:
    enum class WidthClass { regular, compact, narrow };
    static WidthClass widthClassFor(int width);

    static constexpr int barHeight = 52;
    static constexpr int verticalMargin = 10;

    MarkingAnalysisHeader(std::function<void()> onGoToProduction,
                          std::function<void()> onReturnToStart, MarkingViewModel& viewModel,
                          MarkingWorkspaceSession& session, AppState& store,
                          QWidget* parent = nullptr);

    WidthClass widthClass() const { return m_widthClass; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The menus' contents, for the "more" menu and tests.
    void fillDispositionMenu(QMenu* menu);
    void fillToolsMenu(QMenu* menu);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* makeBrand(bool compact);
    QWidget* makeDispositionMenuButton(bool compact);
    QWidget* makeCourtButton(bool compact);
    QWidget* makeToolsMenuButton(bool compact);
    QWidget* makeMoreMenuButton();
    QWidget* makeHomeButton(bool compact);
    QWidget* makeProductionButton(bool compact);
    MarkingWindowManager* windowManager() const;

    std::function<void()> m_onGoToProduction;
    std::function<void()> m_onReturnToStart;
    MarkingViewModel& m_viewModel;
    MarkingWorkspaceSession& m_session;
    AppState& m_store;
    WidthClass m_widthClass = WidthClass::regular;
    bool m_built = false;
    QHBoxLayout* m_row = nullptr;
};
