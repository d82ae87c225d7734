#include "playbook/PlayDiagramExportWorkspaceView.h"

#include "platform/LocalizedFormat.h"
#include "playbook/PlayDiagramExportOptionsPanel.h"
#include "playbook/PlayDiagramExportOptionsPanelParts.h"
#include "playbook/PlayDiagramPDFWriter.h"
#include "playbook/PlaybookPDFStoreFixture.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

namespace {

// The workspace over a playbook of the real store, its two reported values kept here as the
// diagram screen keeps them.
class PlayDiagramExportWorkspaceViewTest : public PlaybookPDFStoreFixture {
protected:
    void open(const PlaybookDocument& playbook)
    {
        document = saved(playbook);
        DiagramExportWorkspaceInputs inputs;
        inputs.document = UiBinding<PlaybookDocument>::of(document);
        inputs.libraryDocument = [] { return std::optional<PlaybookDocument>(); };
        inputs.syncedConfiguration = UiBinding<PlayDiagramExportConfiguration>::of(configuration);
        inputs.syncedExportDisabled = UiBinding<bool>::of(exportDisabled);
        inputs.selectedPlayId = [] { return std::optional<QUuid>(); };
        workspace = std::make_unique<PlayDiagramExportWorkspaceView>(inputs, search());
        workspace->resize(1200, 900);
        workspace->show();
    }

    // Ends the pause now and waits for the run's pages.
    void runPreview(bool expectsPages = true)
    {
        ASSERT_TRUE(workspace->previewPauseTimer()->isActive());
        QSignalSpy published(workspace.get(), &PlayDiagramExportWorkspaceView::previewPublished);
        workspace->previewPauseTimer()->start(0);
        ASSERT_TRUE(published.wait(30000));
        if (expectsPages)
            waitForShownPage();
    }

    void waitForShownPage()
    {
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return !workspace->shownPageImage().isNull(); }, 30000));
    }

    void writeSettings(const std::function<void(PlayDiagramPDFExportSettings&)>& change)
    {
        PlayDiagramPDFExportSettings settings =
            workspace->optionsPanel()->inputs().pdfSettings.value();
        change(settings);
        workspace->optionsPanel()->inputs().pdfSettings.write(settings);
    }

    QWidget* shownArea() const { return workspace->previewArea()->currentWidget(); }

    void saveShot(const QString& name)
    {
        QCoreApplication::processEvents(); // the layout takes the header's new texts
        if (const QString folder = qEnvironmentVariable("QM_SCREENSHOT_DIR"); !folder.isEmpty())
            workspace->grab().save(QDir(folder).filePath(name));
    }

    PlaybookDocument document;
    PlayDiagramExportConfiguration configuration;
    bool exportDisabled = false;
    std::unique_ptr<PlayDiagramExportWorkspaceView> workspace;
};

} // namespace

// Three changes within the pause make one run, of the last settings; the first appearance
// applies the sets-scouting layout with the cover on and the contents off.
TEST_F(PlayDiagramExportWorkspaceViewTest, ThreeQuickChangesMakeOneRunOfTheLastSettings)
{
    open(pdfTestPlaybook("Sets", {3}, 2));
    EXPECT_TRUE(workspace->pdfSettings().includeCover);
    EXPECT_FALSE(workspace->pdfSettings().includeTableOfContents);
    EXPECT_EQ(configuration.format, PlayDiagramExportFormat::pdf);
    EXPECT_FALSE(exportDisabled);
    EXPECT_EQ(shownArea(), workspace->progressIndicator());
    runPreview();
    EXPECT_EQ(workspace->previewRunCount(), 1);
    EXPECT_EQ(workspace->pageCount(), 2); // cover and one grid
    saveShot(QStringLiteral("export-preview-cover.png"));

    writeSettings([](PlayDiagramPDFExportSettings& s) { s.stepsPerRow = 2; });
    writeSettings([](PlayDiagramPDFExportSettings& s) { s.rowsPerPage = 1; });
    writeSettings([](PlayDiagramPDFExportSettings& s) { s.stepsPerRow = 1; });
    EXPECT_EQ(workspace->previewRunCount(), 1);
    EXPECT_EQ(shownArea(), workspace->progressIndicator());
    EXPECT_EQ(configuration.pdfSettings.stepsPerRow, 1);
    runPreview();
    EXPECT_EQ(workspace->previewRunCount(), 2);
    EXPECT_EQ(workspace->pageCount(), 1 + 6); // one step per page
    EXPECT_EQ(shownArea(), workspace->pageViewer());

    // Speed and video options reach the configuration without a new preview.
    workspace->optionsPanel()->inputs().playbackSpeed.write(1.0);
    EXPECT_EQ(configuration.playbackSpeed, 1.0);
    EXPECT_FALSE(workspace->previewPauseTimer()->isActive());
    EXPECT_FALSE(workspace->isRenderingPreview());
}

// The preview builds the writer's page sequence: a table of 400 rows continues over several
// front-matter pages and the content pages carry the numbers the PDF prints.
TEST_F(PlayDiagramExportWorkspaceViewTest, ContinuedContentsAreNumberedAsInTheWrittenPDF)
{
    open(pdfTestPlaybook("Sets", {200, 198}, 1));
    writeSettings([](PlayDiagramPDFExportSettings& s) { s.includeTableOfContents = true; });
    runPreview();
    saveShot(QStringLiteral("export-preview-contents.png"));

    const PlayDiagramPDFPageSequence written({document, std::nullopt,
                                              PlayDiagramExportScope::entirePlaybook(),
                                              workspace->pdfSettings(), search()},
                                             std::nullopt);
    EXPECT_GT(written.frontPageCount(), 1);
    QList<std::optional<int>> numbers;
    for (int i = 0; i < written.pageCount(); ++i)
        numbers.append(written.page(i).pageNumber);
    EXPECT_EQ(workspace->previewPageNumbers(), numbers);
    EXPECT_EQ(workspace->pageLabel()->text(),
              localizedAppFormat(QStringLiteral("diagram.pagina.n.de.m.fmt"),
                                 {qint64(1), qint64(written.pageCount())}));

    PlayDiagramPDFWriteOptions options;
    options.searchStore = search();
    options.pageRenderer = [](const PlayDiagramPDFPage& page) { return page.render(0.25); };
    writePlayDiagramPDF(workspace->configuration(), document, std::nullopt, destination, options);
    EXPECT_EQ(pdfInfo(destination).pages, workspace->pageCount());

    workspace->showPage(written.frontPageCount());
    waitForShownPage();
    saveShot(QStringLiteral("export-preview-grid.png"));
}

// Navigation stays within the pages, a scope change goes back to the first page, and a new
// render with fewer pages shows the new last one.
TEST_F(PlayDiagramExportWorkspaceViewTest, PagesAndZoomStayWithinTheirBounds)
{
    ScopedInterfaceLanguage spanish(QuillmereLanguagePreference::spanish);
    open(pdfTestPlaybook("Sets", {4}, 4));
    writeSettings([](PlayDiagramPDFExportSettings& s) {
        s.applyPreset(PlayDiagramPDFExportPreset::oneStepPerPage);
    });
    runPreview();
    const int count = workspace->pageCount();
    ASSERT_EQ(count, 17);
    EXPECT_FALSE(workspace->previousButton()->isEnabled());
    for (int i = 0; i < count + 3; ++i)
        workspace->showNextPage();
    EXPECT_EQ(workspace->currentPageIndex(), count - 1);
    EXPECT_FALSE(workspace->nextButton()->isEnabled());
    EXPECT_EQ(workspace->pageLabel()->text(), QStringLiteral("Página 17 de 17"));
    waitForShownPage();

    writeSettings([](PlayDiagramPDFExportSettings& s) {
        s.applyPreset(PlayDiagramPDFExportPreset::setsScouting);
    });
    runPreview();
    EXPECT_EQ(workspace->pageCount(), 3);
    EXPECT_EQ(workspace->currentPageIndex(), 2);
    workspace->showPreviousPage();
    EXPECT_EQ(workspace->currentPageIndex(), 1);
    workspace->optionsPanel()->inputs().scope.write(
        PlayDiagramExportScope::play(document.plays.first().id));
    EXPECT_EQ(workspace->currentPageIndex(), 0);
    runPreview();
    EXPECT_EQ(workspace->pageCount(), 2);
    EXPECT_EQ(workspace->pageLabel()->text(), QStringLiteral("Página 1 de 2"));

    // Zoom: 57% at first, the slider's ends, a pinch that stops at the top and the next one
    // that starts from there.
    EXPECT_EQ(workspace->zoomLabel()->text(), QStringLiteral("57%"));
    workspace->zoomSlider()->setValue(workspace->zoomSlider()->minimum() - 10);
    EXPECT_DOUBLE_EQ(workspace->zoom(), 0.35);
    EXPECT_EQ(workspace->zoomLabel()->text(), QStringLiteral("35%"));
    workspace->zoomSlider()->setValue(workspace->zoomSlider()->maximum() + 10);
    EXPECT_DOUBLE_EQ(workspace->zoom(), 2.5);
    EXPECT_EQ(workspace->zoomLabel()->text(), QStringLiteral("250%"));
    workspace->setZoom(0.58);
    workspace->pinchChanged(10);
    EXPECT_DOUBLE_EQ(workspace->zoom(), 2.5);
    workspace->pinchEnded();
    workspace->pinchChanged(0.5);
    EXPECT_DOUBLE_EQ(workspace->zoom(), 1.25);
    workspace->pinchEnded();
    waitForShownPage();
}

// Ctrl and the wheel zoom the page from the zoom at the gesture's start; the wheel alone scrolls.
TEST_F(PlayDiagramExportWorkspaceViewTest, CtrlWheelZoomsFromTheGesturesStart)
{
    open(pdfTestPlaybook("Sets", {2}, 2));
    runPreview();
    QWidget* viewport = workspace->pageViewer()->viewport();
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
    };
    wheel(120, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(workspace->zoom(), 0.58);
    wheel(120, Qt::ControlModifier);
    wheel(120, Qt::ControlModifier);
    EXPECT_NEAR(workspace->zoom(), 0.58 * 1.1 * 1.1, 1e-9);
    for (int i = 0; i < 40; ++i)
        wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(workspace->zoom(), 2.5);
    // Back from the same gesture's reference, not from the clamped zoom.
    for (int i = 0; i < 40; ++i)
        wheel(-120, Qt::ControlModifier);
    EXPECT_NEAR(workspace->zoom(), 0.58 * 1.1 * 1.1, 1e-9);
}

// A scope without plays shows its text even while a run goes on and disables the export;
// leaving the screen during a run keeps the earlier pages and clears the progress.
TEST_F(PlayDiagramExportWorkspaceViewTest, EmptyScopesAndLeavingTheScreen)
{
    open(pdfTestPlaybook("Sets", {2}, 2));
    runPreview();
    const int pages = workspace->pageCount();
    writeSettings([](PlayDiagramPDFExportSettings& s) { s.includeCover = false; });
    EXPECT_TRUE(workspace->isRenderingPreview());
    workspace->hide();
    EXPECT_FALSE(workspace->isRenderingPreview());
    EXPECT_EQ(workspace->pageCount(), pages);
    EXPECT_EQ(shownArea(), workspace->pageViewer());

    workspace->show();
    workspace->optionsPanel()->inputs().scope.write(
        PlayDiagramExportScope::play(QUuid::createUuid()));
    EXPECT_TRUE(exportDisabled);
    EXPECT_TRUE(workspace->isRenderingPreview());
    EXPECT_EQ(shownArea(), workspace->noPlaysText());
    runPreview(false);
    EXPECT_EQ(workspace->pageCount(), 0);
    EXPECT_EQ(shownArea(), workspace->noPlaysText());
    EXPECT_FALSE(workspace->pageLabel()->isVisibleTo(workspace.get()));
}

TEST_F(PlayDiagramExportWorkspaceViewTest, ABlockAddedWhileShownGetsItsScopeRowAndItsPages)
{
    open(pdfTestPlaybook("Sets", {2}, 2));
    runPreview();
    PlayDiagramExportOptionsPanel* panel = workspace->optionsPanel();
    ASSERT_EQ(panel->scopeRows().size(), 2); // the playbook and its one block

    PlaybookDocument changed = pdfTestPlaybook("Sets", {2, 1}, 3);
    changed.id = document.id;
    changed.updatedAt.secondsSinceReferenceDate = document.updatedAt.secondsSinceReferenceDate + 5;
    document = changed;
    workspace->refresh();

    const QList<ModalSelectableRow*> rows = panel->scopeRows();
    ASSERT_EQ(rows.size(), 3);
    const PlayDiagramExportScope block = panel->scopeOfRow(rows.last());
    EXPECT_EQ(block, PlayDiagramExportScope::chapter(document.exportOutline.chapters[1].id));
    if (!panel->scopeSection()->isExpanded())
        QTest::mouseClick(panel->scopeSection()->toggleButton(), Qt::LeftButton);
    QTest::mouseClick(rows.last(), Qt::LeftButton);
    EXPECT_EQ(workspace->scope(), block);
    EXPECT_EQ(panel->scopeSection()->summary(), QStringLiteral("Bloque 2"));
    runPreview();
    EXPECT_FALSE(exportDisabled);
    EXPECT_GT(workspace->pageCount(), 0);
}
