#include "marking/MarkingStoreFixture.h"

#include "diagram/workspace/DiagramWorkspaceModePicker.h"
#include "diagram/workspace/PlayDiagramWorkspaceMarkingPane.h"
#include "diagram/workspace/PlayDiagramWorkspaceSplitHooks.h"
#include "diagram/workspace/PlayDiagramWorkspaceVideoColumns.h"
#include "diagram/workspace/PlayDiagramWorkspaceView.h"

#include "platform/Localization.h"
#include "support/CoachView.h"
#include "support/DividerDrag.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

namespace {

using WorkspaceLayout = PlayDiagramWorkspaceLayout;
using Pane = PlayDiagramWorkspaceVideoPane;

// Video columns that are plain named panes: the layout tests need no player.
PlayDiagramWorkspaceVideoColumns plainVideoColumns()
{
    PlayDiagramWorkspaceVideoColumns columns;
    columns.linkedClips = [](UiBinding<Play>, const QUuid&, AppState&, QWidget* parent) {
        auto* pane = new QWidget(parent);
        pane->setObjectName("linkedClipsPane");
        return pane;
    };
    columns.productionClip = [](const QUuid&, const QUuid&, AppState&, QWidget* parent) {
        auto* pane = new QWidget(parent);
        pane->setObjectName("productionClipPane");
        return pane;
    };
    return columns;
}

class WorkspaceViewTest : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        PlayDiagramWorkspaceVideoColumns::setShared(plainVideoColumns());
    }

    void TearDown() override
    {
        view.reset();
        PlayDiagramWorkspaceVideoColumns::setShared({});
        MarkingStoreFixture::TearDown();
    }

    void make(Pane pane, bool review, bool equal, int width = 1000)
    {
        PlayDiagramWorkspaceView::Options options;
        options.videoPane = std::move(pane);
        options.videoCollapsed = UiBinding<bool>::of(collapsed);
        options.videoReviewLayout = review;
        options.equalColumnSplit = equal;
        auto* header = new QLabel(QStringLiteral("Cabecera"));
        auto* diagram = new QWidget;
        view = std::make_unique<PlayDiagramWorkspaceView>(*store, std::move(options), header,
                                                          diagram);
        view->resize(width, 600);
        view->show();
        settle();
    }

    static Pane clipPane() { return {Pane::ProductionClip{QUuid::createUuid(), QUuid::createUuid()}}; }

    // Lets the hooks' next-turn work run.
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    void resizeTo(int width)
    {
        view->resize(width, 600);
        settle();
    }

    int divider() const { return view->splitter()->sizes().value(0); }
    int stretch(int index) const
    {
        return view->splitter()->widget(index)->sizePolicy().horizontalStretch();
    }

    bool collapsed = false;
    std::unique_ptr<PlayDiagramWorkspaceView> view;
};

TEST_F(WorkspaceViewTest, NoPaneOrACollapsedOneShowsOnlyTheDiagram)
{
    make({}, true, true);
    EXPECT_EQ(view->currentLayout(), WorkspaceLayout::diagramOnly);
    EXPECT_EQ(view->splitter(), nullptr);
    EXPECT_EQ(view->findChildren<PlayDiagramSplitHook*>().size(), 0);

    collapsed = true;
    view->setOptions({clipPane(), UiBinding<bool>::of(collapsed), true, false, 0, false});
    EXPECT_EQ(view->splitter(), nullptr);
    EXPECT_TRUE(view->diagramColumn()->isVisible());
}

TEST_F(WorkspaceViewTest, ReviewLayoutWinsAndPlacesTheDividerAt372)
{
    make(clipPane(), true, true);
    ASSERT_NE(view->splitter(), nullptr);
    EXPECT_EQ(view->currentLayout(), WorkspaceLayout::review);
    EXPECT_EQ(view->diagramColumn()->minimumWidth(), 372);
    EXPECT_EQ(view->diagramColumn()->maximumWidth(), 372);
    EXPECT_EQ(view->videoColumn()->minimumWidth(), 300);
    EXPECT_EQ(view->priorityHook()->lastApplied(), (PlayDiagramSplitHoldingPriorities{460, 540}));
    // The diagram column holds less, but its fixed width leaves every resize to the video.
    EXPECT_EQ(stretch(0), 1);
    EXPECT_EQ(stretch(1), 0);
    EXPECT_EQ(divider(), 372);
    resizeTo(1300);
    EXPECT_EQ(divider(), 372);
    EXPECT_GT(view->splitter()->sizes().value(1), 850);
    EXPECT_GE(view->positionHook()->placementCount(), 1);
    EXPECT_FALSE(view->equalPositionHook()->isActive());
    EXPECT_EQ(view->equalPositionHook()->placementCount(), 0);
    EXPECT_NE(view->videoColumn()->findChild<QWidget*>("productionClipPane"), nullptr);
}

TEST_F(WorkspaceViewTest, StandardLayoutLeavesTheDividerAlone)
{
    make(clipPane(), false, false);
    EXPECT_EQ(view->currentLayout(), WorkspaceLayout::standard);
    EXPECT_EQ(view->priorityHook()->lastApplied(), (PlayDiagramSplitHoldingPriorities{540, 460}));
    EXPECT_EQ(stretch(0), 0);
    EXPECT_EQ(stretch(1), 1);
    EXPECT_EQ(view->positionHook()->placementCount(), 0);
    EXPECT_EQ(view->equalPositionHook()->placementCount(), 0);
    EXPECT_EQ(view->diagramColumn()->minimumWidth(), 420);
    EXPECT_EQ(view->videoColumn()->minimumWidth(), 320);
}

TEST_F(WorkspaceViewTest, EqualDividerMovesAgainOnlyAfterAWidthChangeOf24)
{
    make(clipPane(), false, true, 1000);
    EXPECT_EQ(view->currentLayout(), WorkspaceLayout::equal);
    EXPECT_EQ(view->priorityHook()->lastApplied(), (PlayDiagramSplitHoldingPriorities{500, 500}));
    EXPECT_EQ(stretch(0), 1);
    EXPECT_EQ(stretch(1), 1);
    EXPECT_EQ(divider(), 500);

    // The user drags the divider; a 10-point wider window leaves it there.
    view->splitter()->setSizes({300, 1000 - 300 - view->splitter()->handleWidth()});
    settle();
    resizeTo(1010);
    EXPECT_EQ(view->equalPositionHook()->memory().lastAppliedWidth, 1000);
    EXPECT_NEAR(divider(), 300, 6);
    // 30 wider than the last placement: placed again at half.
    resizeTo(1030);
    EXPECT_EQ(divider(), 515);
    EXPECT_EQ(view->equalPositionHook()->memory().lastAppliedWidth, 1030);

    // Hidden and shown again: fresh hooks place it again at an unchanged width.
    view->splitter()->setSizes({300, 1030 - 300 - view->splitter()->handleWidth()});
    collapsed = true;
    view->refresh();
    EXPECT_EQ(view->splitter(), nullptr);
    collapsed = false;
    view->refresh();
    settle();
    EXPECT_GE(view->equalPositionHook()->placementCount(), 1);
    EXPECT_EQ(divider(), 515);
}

namespace {

// A row of buttons that needs more than any column's frame, as the diagram editor's header and
// the marking pane's transport row can.
QWidget* wideButtonRow(const QString& name, QWidget* parent = nullptr)
{
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    for (const char* text :
         {"Mostrar el vídeo", "Añadir una referencia", "Deshacer el paso", "Compartir la jugada"})
        layout->addWidget(new QPushButton(QString::fromUtf8(text), row));
    return row;
}

} // namespace

// Wherever the divider goes, neither column gets less than its controls need, whatever its
// frame allows.
TEST_F(WorkspaceViewTest, TheDividerNeverSqueezesTheControlsOfEitherColumn)
{
    PlayDiagramWorkspaceVideoColumns columns;
    columns.productionClip = [](const QUuid&, const QUuid&, AppState&, QWidget* parent) {
        return wideButtonRow("clipControls", parent);
    };
    PlayDiagramWorkspaceVideoColumns::setShared(columns);
    model.restoreFromMarks({}, {}, {});
    const Pane markingPane{
        Pane::Marking{session.get(), &model, PlayDiagramEditorContext::mark({})}};
    struct Row {
        const char* what;
        Pane pane;
        bool review;
        bool equal;
    };
    const Row rows[] = {
        {"review, a clip", clipPane(), true, false},
        {"equal, a clip", clipPane(), false, true},
        {"standard, a clip", clipPane(), false, false},
        {"equal, the marking pane", markingPane, false, true},
        {"standard, the marking pane", markingPane, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PlayDiagramWorkspaceView::Options options;
        options.videoPane = row.pane;
        options.videoCollapsed = UiBinding<bool>::of(collapsed);
        options.videoReviewLayout = row.review;
        options.equalColumnSplit = row.equal;
        QWidget* header = wideButtonRow("header");
        view = std::make_unique<PlayDiagramWorkspaceView>(*store, std::move(options), header,
                                                          new QWidget);
        view->resize(1500, 700);
        view->show();
        settle();
        ASSERT_NE(view->splitter(), nullptr);
        const auto dragToEitherEnd = [&](const char* when) {
            for (int end : {0, view->splitter()->width()}) {
                dragDivider(*view->splitter(), end);
                settle();
                const QStringList squeezed = CoachView::controlsSqueezed(*view);
                EXPECT_TRUE(squeezed.isEmpty()) << when << ", divider at " << end << ":\n"
                                                << squeezed.join(u'\n').toStdString();
            }
        };
        dragToEitherEnd("as built");
        // A longer text, as another language brings, needs more of the column.
        header->findChild<QPushButton*>()->setText(
            QString::fromUtf8("Mostrar el vídeo junto al diagrama de la jugada"));
        settle();
        dragToEitherEnd("after a longer text");
        view.reset();
    }
}

TEST_F(WorkspaceViewTest, HooksWithoutASplitOrWithOnePaneDoNothing)
{
    QWidget lone;
    PlayDiagramWorkspaceSplitPriorityHook priority(true, false, &lone);
    PlayDiagramWorkspaceSplitPositionHook position(372, 372, 372, true, &lone);
    priority.updateHook();
    position.updateHook();
    settle();
    EXPECT_FALSE(priority.lastApplied());
    EXPECT_EQ(position.placementCount(), 0);

    QSplitter single(Qt::Horizontal);
    auto* pane = new QWidget;
    single.addWidget(pane);
    single.resize(800, 400);
    auto* hook = new PlayDiagramWorkspaceSplitPositionHook(372, 372, 372, true, pane);
    hook->updateHook();
    settle();
    EXPECT_EQ(hook->placementCount(), 0);
    EXPECT_FALSE(hook->memory().lastAppliedActive);
}

TEST_F(WorkspaceViewTest, DarkPresentationPaintsTheWorkspaceBlackButNotTheMarkingPane)
{
    model.restoreFromMarks({}, {}, {});
    PlayDiagramWorkspaceView::Options options;
    options.videoPane = {Pane::Marking{session.get(), &model, PlayDiagramEditorContext::mark({})}};
    options.videoCollapsed = UiBinding<bool>::of(collapsed);
    options.equalColumnSplit = true;
    options.outerPadding = 8;
    options.usesDarkPresentation = true;
    view = std::make_unique<PlayDiagramWorkspaceView>(*store, std::move(options), nullptr, nullptr);
    EXPECT_EQ(view->palette().color(QPalette::Window), QColor(Qt::black));
    ASSERT_NE(view->markingPane(), nullptr);
    EXPECT_EQ(view->markingPane()->palette().color(QPalette::Window),
              QColor::fromRgbF(0.07f, 0.07f, 0.09f));
    EXPECT_EQ(view->layout()->contentsMargins(), QMargins(8, 8, 8, 8));
}

TEST_F(WorkspaceViewTest, VideoColumnsComeFromTheSharedBuilders)
{
    int built = 0;
    PlayDiagramWorkspaceVideoColumns columns;
    columns.linkedClips = [&](UiBinding<Play> play, const QUuid&, AppState&, QWidget* parent) {
        ++built;
        auto* label = new QLabel(play.value().name, parent);
        label->setObjectName("linkedColumn");
        return label;
    };
    PlayDiagramWorkspaceVideoColumns::setShared(columns);
    Play held;
    held.name = "Cuernos";
    make({Pane::LinkedClips{UiBinding<Play>::of(held), QUuid::createUuid()}}, true, false);
    PlayDiagramWorkspaceVideoColumns::setShared(plainVideoColumns());
    EXPECT_EQ(built, 1);
    auto* column = view->videoColumn()->findChild<QLabel*>("linkedColumn");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->text(), "Cuernos");
}

TEST(WorkspaceControls, TogglesShowTheirStateAndOnlyReportClicks)
{
    struct Row {
        bool library;
        bool collapsed;
        QString symbol;
        QString accessibilityKey;
        QString tooltip;
    };
    const Row rows[] = {
        {true, true, "sidebar.leading", "diagram.mostrar.biblioteca",
         "Muestra la biblioteca de jugadas."},
        {true, false, "sidebar.left", "diagram.ocultar.biblioteca",
         "Oculta la biblioteca y deja más espacio al diagrama."},
        {false, true, "rectangle.portrait", "diagram.mostrar.video",
         "Muestra el visor de vídeo junto al diagrama."},
        {false, false, "rectangle.split.2x1", "diagram.ocultar.video",
         "Oculta el visor y deja el diagrama a ancho completo."},
    };
    for (const Row& row : rows) {
        int clicks = 0;
        std::unique_ptr<QToolButton> button(
            row.library ? PlayDiagramWorkspaceView::libraryToggleButton(row.collapsed, [&] { ++clicks; })
                        : PlayDiagramWorkspaceView::videoToggleButton(row.collapsed, [&] { ++clicks; }));
        EXPECT_EQ(button->property("symbol").toString(), row.symbol);
        EXPECT_EQ(button->accessibleName(), localizedAppString(row.accessibilityKey));
        EXPECT_EQ(button->toolTip(), localizedAppString(row.tooltip));
        QTest::mouseClick(button.get(), Qt::LeftButton);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(button->property("symbol").toString(), row.symbol);
    }
}

TEST(WorkspaceControls, ModePickerHighlightsTheBindingAndWritesEveryClick)
{
    DiagramWorkspaceMode mode = DiagramWorkspaceMode::organize;
    int writes = 0;
    DiagramWorkspaceModePicker picker(
        {[&] { return mode; }, [&](DiagramWorkspaceMode value) {
             mode = value;
             ++writes;
         }});
    EXPECT_FALSE(picker.isProminent(DiagramWorkspaceMode::draw));
    EXPECT_TRUE(picker.isProminent(DiagramWorkspaceMode::organize));
    EXPECT_FALSE(picker.isProminent(DiagramWorkspaceMode::exportPlaybook));
    EXPECT_EQ(picker.modeButton(DiagramWorkspaceMode::draw)->text(),
              localizedAppString("diagram.dibujar"));
    QTest::mouseClick(picker.modeButton(DiagramWorkspaceMode::exportPlaybook), Qt::LeftButton);
    EXPECT_EQ(mode, DiagramWorkspaceMode::exportPlaybook);
    EXPECT_TRUE(picker.isProminent(DiagramWorkspaceMode::exportPlaybook));
    QTest::mouseClick(picker.modeButton(DiagramWorkspaceMode::exportPlaybook), Qt::LeftButton);
    EXPECT_EQ(writes, 2);
    // A mode changed elsewhere shows once the picker is refreshed.
    mode = DiagramWorkspaceMode::draw;
    picker.refresh();
    EXPECT_TRUE(picker.isProminent(DiagramWorkspaceMode::draw));
    EXPECT_EQ(diagramWorkspaceModeId(DiagramWorkspaceMode::exportPlaybook), "export");
}

} // namespace
