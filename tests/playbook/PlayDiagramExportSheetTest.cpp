#include "playbook/PlayDiagramExportSheet.h"

#include "platform/Localization.h"
#include "playbook/PlayDiagramExportFixture.h"
#include "playbook/PlayDiagramExportOptionsPanel.h"
#include "playbook/PlayDiagramExportOptionsPanelPDF.h"
#include "playbook/PlayDiagramExportOptionsPanelParts.h"
#include "support/CoachView.h"
#include "support/QtPrinting.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiWidgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using Format = PlayDiagramExportFormat;

const QList<Format> kVideoFormats = {Format::animatedDiagram, Format::animatedPlusVideo,
                                     Format::linkedVideo};

} // namespace

class PlayDiagramExportSheetTest : public PlayDiagramExportFixture {
protected:
    // The sheet over the real store, as the diagram screen opens it.
    PlayDiagramExportSheet& open(const PlaybookDocument& document,
                                 std::optional<QUuid> selectedPlayId,
                                 QList<Format> offered = kVideoFormats,
                                 Format initial = Format::animatedDiagram,
                                 std::optional<PlaybookDocument> library = std::nullopt,
                                 bool runScopeTask = true)
    {
        DiagramExportSheetInputs inputs;
        inputs.document = document;
        inputs.libraryDocument = std::move(library);
        inputs.selectedPlayId = selectedPlayId;
        inputs.initialFormat = initial;
        inputs.availableFormats = std::move(offered);
        inputs.onCancel = [this] { ++cancels; };
        inputs.onExport = [this](const PlayDiagramExportConfiguration& configuration) {
            exported.append(configuration);
        };
        inputs.appState = &clips.store();
        sheet = std::make_unique<PlayDiagramExportSheet>(inputs, clips.persistence());
        sheet->present();
        if (runScopeTask)
            QCoreApplication::processEvents();
        return *sheet;
    }

    bool exportEnabled() const { return sheet->footer()->primaryButton()->isEnabled(); }

    void chooseScopeRow(const QString& title)
    {
        for (ModalSelectableRow* row : sheet->panel()->scopeRows()) {
            if (row->titleLabel()->text() == title) {
                QTest::mouseClick(row, Qt::LeftButton);
                QCoreApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no scope row " << title.toStdString();
    }

    std::unique_ptr<PlayDiagramExportSheet> sheet;
    QList<PlayDiagramExportConfiguration> exported;
    int cancels = 0;
};

TEST_F(PlayDiagramExportSheetTest, StartsOnTheSelectedPlayAndAnOfferedFormat)
{
    const Play play = makePlay("Cuernos", 2);
    const PlaybookDocument document = playbook({play});
    struct Row {
        std::optional<QUuid> selected;
        QList<Format> offered;
        Format initial;
        PlayDiagramExportScope scope;
        Format format;
    };
    const Row rows[] = {
        {play.id, kVideoFormats, Format::animatedDiagram, PlayDiagramExportScope::play(play.id),
         Format::animatedDiagram},
        {std::nullopt, kVideoFormats, Format::animatedDiagram,
         PlayDiagramExportScope::entirePlaybook(), Format::animatedDiagram},
        {play.id, {Format::pdf}, Format::linkedVideo, PlayDiagramExportScope::play(play.id),
         Format::pdf},
        {play.id, {}, Format::linkedVideo, PlayDiagramExportScope::play(play.id), Format::pdf},
        {play.id, {Format::animatedDiagram, Format::pdf}, Format::linkedVideo,
         PlayDiagramExportScope::play(play.id), Format::animatedDiagram}};
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.format));
        open(document, row.selected, row.offered, row.initial);
        EXPECT_EQ(sheet->scope(), row.scope);
        EXPECT_EQ(sheet->format(), row.format);
        const PlayDiagramExportConfiguration& c = sheet->configuration();
        EXPECT_DOUBLE_EQ(c.playbackSpeed, 0.375);
        EXPECT_EQ(c.videoSettings,
                  (PlayDiagramVideoExportSettings{ExportResolution::fullHD, ExportBitrate::media, true}));
        EXPECT_EQ(c.pdfSettings, PlayDiagramPDFExportSettings());
        EXPECT_EQ(sheet->linkedClipCount(), 0);
    }
}

TEST_F(PlayDiagramExportSheetTest, TheHeaderNamesTheFormatOnlyForTheDiagramScreensList)
{
    const Play play = makePlay("Cuernos", 2);
    const PlaybookDocument document = playbook({play});
    struct Row {
        QList<Format> offered;
        Format initial;
        QString title;
    };
    const Row rows[] = {{kVideoFormats, Format::animatedDiagram,
                         localizedAppString("diagram.formato.diagrama.en.movimiento")},
                        {{Format::linkedVideo, Format::animatedPlusVideo, Format::animatedDiagram},
                         Format::animatedDiagram,
                         localizedAppString("diagram.exportar.diagrama.en.movimiento")},
                        {{Format::pdf}, Format::pdf, localizedAppString("diagram.exportar.pdf")},
                        {{Format::animatedPlusVideo, Format::pdf},
                         Format::animatedPlusVideo,
                         localizedAppString("diagram.exportar.diagrama.video")},
                        {{Format::linkedVideo},
                         Format::linkedVideo,
                         localizedAppString("diagram.exportar.jugada.en.video")}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        open(document, play.id, row.offered, row.initial);
        EXPECT_EQ(sheet->headerTitle(), row.title);
        EXPECT_EQ(sheet->header()->titleLabel()->text(), row.title);
        EXPECT_EQ(sheet->header()->subtitleLabel()->text(),
                  localizedAppString(subtitleKey(sheet->format())));
        EXPECT_EQ(sheet->footer()->primaryButton()->text(),
                  localizedAppString(actionTitleKey(sheet->format())));
    }
}

TEST_F(PlayDiagramExportSheetTest, TheExportButtonIsEnabledOnlyForWhatTheScopeCanExport)
{
    const Play twoSteps = makePlay("Cuernos", 2);
    const Play oneStep = makePlay("Zona", 1);
    const Play oneStepLinked = makePlay("Salida", 1, playableLinks(2));
    const Play linked = makePlay("Chicago", 3, playableLinks(1));
    const PlaybookDocument document = playbook({twoSteps, oneStep, oneStepLinked, linked});
    const PlaybookDocument singles = playbook({oneStep});
    const PlaybookDocument empty = playbook({});
    const auto play = [](const Play& p) -> std::optional<QUuid> { return p.id; };
    struct Row {
        const char* name;
        const PlaybookDocument& document;
        std::optional<QUuid> selected;
        Format format;
        bool enabled;
    };
    const Row rows[] = {
        {"pdf of nothing", empty, std::nullopt, Format::pdf, false},
        {"pdf of one step", singles, std::nullopt, Format::pdf, true},
        {"animation of single steps", singles, std::nullopt, Format::animatedDiagram, false},
        {"animation with one two-step play", document, std::nullopt, Format::animatedDiagram, true},
        {"linked video of a play with clips", document, play(oneStepLinked), Format::linkedVideo,
         true},
        {"linked video without clips", document, play(twoSteps), Format::linkedVideo, false},
        {"combined of a one-step play", document, play(oneStepLinked), Format::animatedPlusVideo,
         false},
        {"combined of a play with clips", document, play(linked), Format::animatedPlusVideo, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        open(row.document, row.selected, PlayDiagramExportOptionsPanel::allFormats(), row.format);
        EXPECT_EQ(sheet->format(), row.format);
        EXPECT_EQ(sheet->exportButtonDisabled(), !row.enabled);
        EXPECT_EQ(exportEnabled(), row.enabled);
    }
    EXPECT_TRUE(sheet->canExportAnimationWithClips());
    EXPECT_EQ(sheet->linkedClipCount(), 1);

    // Before the scope task takes the format away, the whole playbook exports no clips.
    open(document, std::nullopt, kVideoFormats, Format::linkedVideo, std::nullopt, false);
    EXPECT_EQ(sheet->format(), Format::linkedVideo);
    EXPECT_TRUE(sheet->exportButtonDisabled());
    EXPECT_FALSE(exportEnabled());
}

TEST_F(PlayDiagramExportSheetTest, APlayFoundOnlyInTheLibraryHasNoClipsToExport)
{
    const Play libraryPlay = makePlay("Cuernos", 3, playableLinks(2));
    PlaybookDocument library = playbook({libraryPlay});
    library.name = QStringLiteral("Biblioteca");
    open(playbook({}), libraryPlay.id, kVideoFormats, Format::linkedVideo, library);
    EXPECT_EQ(sheet->linkedClipCount(), 0);
    EXPECT_TRUE(sheet->exportButtonDisabled());
    EXPECT_TRUE(sheet->panel()->isFormatDisabled(Format::animatedPlusVideo));
    // The animation still finds the play.
    sheet->panel()->formatCard(Format::animatedDiagram)->press();
    EXPECT_FALSE(sheet->exportButtonDisabled());
}

TEST_F(PlayDiagramExportSheetTest, TheScopeTaskCountsAgainAndMovesAClipFormatBack)
{
    const Play first = makePlay("Cuernos", 3, playableLinks(2));
    const Play second = makePlay("Zona", 2, playableLinks(1));
    const PlaybookExportChapter attack = chapter("Ataque", {first.id, second.id});
    PlaybookDocument document = playbook({first, second}, {attack});
    open(document, first.id, kVideoFormats, Format::linkedVideo);
    EXPECT_EQ(sheet->linkedClipCount(), 2);
    EXPECT_FALSE(sheet->exportButtonDisabled());

    // The whole-playbook row, then a chapter: no count, and the clip format goes.
    chooseScopeRow(localizedAppString("diagram.playbook.completo"));
    EXPECT_EQ(sheet->scope(), PlayDiagramExportScope::entirePlaybook());
    EXPECT_EQ(sheet->linkedClipCount(), 0);
    EXPECT_EQ(sheet->format(), Format::animatedDiagram);
    EXPECT_EQ(sheet->headerTitle(), localizedAppString("diagram.formato.diagrama.en.movimiento"));
    EXPECT_FALSE(sheet->exportButtonDisabled());

    chooseScopeRow(localizedAppString("diagram.jugada.actual"));
    EXPECT_EQ(sheet->linkedClipCount(), 2);
    EXPECT_EQ(sheet->format(), Format::animatedDiagram);
    sheet->panel()->formatCard(Format::animatedPlusVideo)->press();
    EXPECT_EQ(sheet->format(), Format::animatedPlusVideo);
    EXPECT_FALSE(sheet->exportButtonDisabled());
    chooseScopeRow("Ataque");
    EXPECT_EQ(sheet->scope(), PlayDiagramExportScope::chapter(attack.id));
    EXPECT_EQ(sheet->format(), Format::animatedDiagram);
    EXPECT_EQ(sheet->linkedClipCount(), 0);
}

TEST_F(PlayDiagramExportSheetTest, ExportHandsTheEditedConfigurationOverAndCancelCallsBack)
{
    const Play play = makePlay("Cuernos", 3, playableLinks(1));
    open(playbook({play}), play.id, kVideoFormats, Format::animatedDiagram);
    sheet->panel()->animationSpeedRow()->menu()->actions().last()->trigger();
    sheet->panel()->videoFormatSection(0)->muteToggle()->click();
    QTest::mouseClick(sheet->footer()->primaryButton(), Qt::LeftButton);
    ASSERT_EQ(exported.size(), 1);
    PlayDiagramExportConfiguration expected;
    expected.scope = PlayDiagramExportScope::play(play.id);
    expected.format = Format::animatedDiagram;
    expected.playbackSpeed = 0.75;
    expected.videoSettings = {ExportResolution::fullHD, ExportBitrate::media, false};
    EXPECT_EQ(exported.first(), expected);
    EXPECT_TRUE(sheet->isVisible());

    QTest::mouseClick(sheet->footer()->cancelButton(), Qt::LeftButton);
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(exported.size(), 1);
}

// The sheet as a coach sees it: every text whole and no control over another, for the diagram
// screen's video formats, a play with linked clips, and the PDF options opened. scripts/pictures
// keeps export-sheet-animation.png, export-sheet-linked-video.png and export-sheet-pdf.png.
class PlayDiagramExportSheetPictures : public PlayDiagramExportSheetTest {};

TEST_F(PlayDiagramExportSheetPictures, TheSheetInEachFormat)
{
    const Play play = makePlay("Cuernos 2.3", 4, playableLinks(2));
    const PlaybookExportChapter attack = chapter("Ataque", {play.id});
    const PlaybookDocument document = playbook({play, makePlay("Zona", 2)}, {attack});

    open(document, play.id);
    sheet->panel()->scopeSection()->setExpanded(true);
    sheet->adjustSize();
    CoachView::expectSeenWhole(*sheet, QStringLiteral("export-sheet-animation"));

    sheet->panel()->formatCard(Format::linkedVideo)->press();
    QCoreApplication::processEvents();
    sheet->adjustSize();
    CoachView::expectSeenWhole(*sheet, QStringLiteral("export-sheet-linked-video"));

    open(document, play.id, PlayDiagramExportOptionsPanel::allFormats(), Format::pdf);
    QTest::mouseClick(sheet->panel()->pdfOptionsGroup()->toggleButton(), Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        sheet->panel()->pdfOptionsSections()->subsection(i)->setExpanded(true);
    sheet->adjustSize();
    CoachView::expectSeenWhole(*sheet, QStringLiteral("export-sheet-pdf"));
}
