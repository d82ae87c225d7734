#include "playbook/PlayDiagramExportOptionsPanel.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "playbook/PlayDiagramExportFixture.h"
#include "playbook/PlayDiagramExportOptionsPanelPDF.h"
#include "playbook/PlayDiagramExportOptionsPanelParts.h"
#include "support/QtPrinting.h"
#include "support/WheelInput.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"
#include "ui/UnfocusedWheelGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

QStringList labelTexts(const QList<ModalSummaryLabel>& labels)
{
    QStringList texts;
    for (const ModalSummaryLabel& label : labels)
        texts.append(label.text);
    return texts;
}

QStringList labelsIn(const QWidget* widget)
{
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

} // namespace

class PlayDiagramExportOptionsPanelTest : public PlayDiagramExportFixture {
protected:
    using Format = PlayDiagramExportFormat;
    using Settings = PlayDiagramPDFExportSettings;

    struct Options {
        std::optional<QList<Format>> formats;
        std::optional<QUuid> selectedPlayId;
        bool playbookFirst = false;
        bool expandPDF = false;
        std::optional<int> pdfMaxHeight;
    };

    PlayDiagramExportOptionsPanel& show(const PlaybookDocument& document)
    {
        return show(document, Options());
    }

    PlayDiagramExportOptionsPanel& show(const PlaybookDocument& document, const Options& options)
    {
        PlayDiagramExportOptionsPanelInputs inputs;
        inputs.document = document;
        inputs.selectedPlayId = options.selectedPlayId;
        inputs.availableFormats = options.formats;
        inputs.prefersPlaybookScopeFirst = options.playbookFirst;
        inputs.expandPDFOptionsSections = options.expandPDF;
        inputs.pdfOptionsMaxHeight = options.pdfMaxHeight;
        inputs.scope = UiBinding<PlayDiagramExportScope>::of(config.scope);
        inputs.format = UiBinding<Format>::of(config.format);
        inputs.pdfSettings = UiBinding<Settings>::of(config.pdfSettings);
        inputs.playbackSpeed = UiBinding<double>::of(config.playbackSpeed);
        inputs.videoSettings = UiBinding<PlayDiagramVideoExportSettings>::of(config.videoSettings);
        inputs.appState = &clips.store();
        inputs.searchStore = [](const QUuid&) { return std::optional<Play>(); };
        inputs.chooseLogoFile = [this](QWidget*) { return chosenLogo; };
        panel = std::make_unique<PlayDiagramExportOptionsPanel>(std::move(inputs));
        QObject::connect(panel.get(), &PlayDiagramExportOptionsPanel::valuesChanged,
                         [this] { ++writes; });
        panel->resize(432, 900);
        panel->show();
        QCoreApplication::processEvents();
        return *panel;
    }

    // Changes the scope from outside, as a host does, and lets the scope task run.
    void setScope(const PlayDiagramExportScope& scope)
    {
        config.scope = scope;
        panel->refresh();
        QCoreApplication::processEvents();
    }

    PlayDiagramPDFOptionsSections& pdf() { return *panel->pdfOptionsSections(); }
    QCheckBox* toggle(bool Settings::*field) { return pdf().toggle(field); }
    QComboBox* picker(const char* name)
    {
        return panel->findChild<QComboBox*>(QString::fromLatin1(name));
    }

    PlayDiagramExportConfiguration config;
    std::optional<QString> chosenLogo;
    std::unique_ptr<PlayDiagramExportOptionsPanel> panel;
    int writes = 0;
};

TEST_F(PlayDiagramExportOptionsPanelTest, EachFormatShowsItsOwnOptionsGroup)
{
    const Play play = makePlay("Cuernos", 3);
    show(playbook({play}));
    struct Row {
        Format format;
        QWidget* (PlayDiagramExportOptionsPanel::*group)() const;
    };
    const auto pdfGroup = [](const PlayDiagramExportOptionsPanel& p) -> QWidget* {
        return reinterpret_cast<QWidget*>(p.pdfOptionsGroup());
    };
    const Row rows[] = {{Format::animatedDiagram, &PlayDiagramExportOptionsPanel::animationGroup},
                        {Format::animatedPlusVideo, &PlayDiagramExportOptionsPanel::combinedGroup},
                        {Format::linkedVideo, &PlayDiagramExportOptionsPanel::linkedVideoGroup}};
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.format));
        config.format = row.format;
        panel->refresh();
        QList<QWidget*> groups{panel->animationGroup(), panel->combinedGroup(),
                               panel->linkedVideoGroup(), pdfGroup(*panel)};
        for (QWidget* group : groups)
            EXPECT_EQ(group->isVisible(), group == (panel.get()->*row.group)());
    }
    config.format = Format::pdf;
    panel->refresh();
    EXPECT_TRUE(panel->pdfOptionsGroup()->isVisible());
    EXPECT_FALSE(panel->animationGroup()->isVisible());
}

// The export sheet's PDF options scroll in a bounded area: the wheel over their menus scrolls
// it and writes no option; the video formats' menus, in no pane, write none either (the linked
// videos have none). Focused, a menu takes the wheel.
TEST_F(PlayDiagramExportOptionsPanelTest, AnUnfocusedWheelWritesNoOption)
{
    installUnfocusedWheelGuard();
    Options options;
    options.expandPDF = true;
    options.pdfMaxHeight = 200;
    show(playbook({makePlay("Cuernos", 3)}), options);
    panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    const auto written = [this] { return QVariant(writes); };
    auto* pdfScroll = panel->findChild<QScrollArea*>(QStringLiteral("exportPDFOptionsScroll"));
    ASSERT_NE(pdfScroll, nullptr);
    ASSERT_GT(pdfScroll->verticalScrollBar()->maximum(), 0) << "the PDF options do not scroll";
    const QStringList checked = expectUnfocusedWheelChangesNothing(
        [pdfScroll] { return pdfScroll->widget(); }, true, written);
    EXPECT_TRUE(checked.contains(QStringLiteral("pdf.preset")));

    const struct {
        Format format;
        QWidget* (PlayDiagramExportOptionsPanel::*group)() const;
    } videoFormats[] = {{Format::animatedDiagram, &PlayDiagramExportOptionsPanel::animationGroup},
                        {Format::animatedPlusVideo, &PlayDiagramExportOptionsPanel::combinedGroup}};
    for (const auto& row : videoFormats) {
        SCOPED_TRACE(int(row.format));
        config.format = row.format;
        panel->refresh();
        QWidget* group = (panel.get()->*row.group)();
        const QStringList menus = expectUnfocusedWheelChangesNothing(group, false, written);
        EXPECT_TRUE(menus.contains(QStringLiteral("exportResolutionPicker")));
    }
}

TEST_F(PlayDiagramExportOptionsPanelTest, TheChooserOffersTheFormatsGivenOrAllFour)
{
    const PlaybookDocument document = playbook({makePlay("Zona", 2)});
    struct Row {
        std::optional<QList<Format>> offered;
        QList<Format> cards;
    };
    const Row rows[] = {
        {std::nullopt,
         {Format::pdf, Format::animatedDiagram, Format::animatedPlusVideo, Format::linkedVideo}},
        {QList<Format>{Format::linkedVideo, Format::pdf}, {Format::linkedVideo, Format::pdf}},
        {QList<Format>{Format::pdf}, {}},
        {QList<Format>{}, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cards.size());
        show(document, {row.offered});
        QList<Format> cards;
        for (PlayDiagramExportFormatCard* card : panel->formatCards())
            cards.append(card->format());
        EXPECT_EQ(cards, row.cards);
        EXPECT_EQ(panel->formatChooser() != nullptr, !row.cards.isEmpty());
    }
    // Without a chooser the options still follow the format.
    config.format = Format::animatedDiagram;
    panel->refresh();
    EXPECT_TRUE(panel->animationGroup()->isVisible());
}

TEST_F(PlayDiagramExportOptionsPanelTest, TheWorkspaceOpensEveryPDFSectionWhenShown)
{
    show(playbook({makePlay("Zona", 2)}), {QList<Format>{Format::pdf}, std::nullopt, true, true});
    EXPECT_TRUE(panel->pdfOptionsGroup()->isExpanded());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(pdf().subsection(i)->isExpanded()) << i;
    EXPECT_FALSE(panel->scopeSection()->isExpanded());

    show(playbook({makePlay("Zona", 2)}), {QList<Format>{Format::pdf}});
    EXPECT_FALSE(panel->pdfOptionsGroup()->isExpanded());
    EXPECT_FALSE(pdf().subsection(0)->isExpanded());
    EXPECT_EQ(panel->pdfOptionsGroup()->summary(),
              localizedAppString("diagram.preset.sets.scouting"));
}

TEST_F(PlayDiagramExportOptionsPanelTest, ScopeRowsFollowTheOutlineAndTheSelectedPlay)
{
    const Play a = makePlay("Cuernos", 2);
    const Play b = makePlay("Zona 2.3", 1);
    const PlaybookExportChapter attack = chapter("Ataque", {a.id}, {b.id, a.id});
    const PlaybookExportChapter empty = chapter("Vacío", {});
    const PlaybookDocument outlined = playbook({a, b}, {attack, empty});
    const PlaybookDocument bare = playbook({a, b}, {empty});
    const QString whole = localizedAppString("diagram.playbook.completo");
    const QString current = localizedAppString("diagram.jugada.actual");
    struct Row {
        PlaybookDocument document;
        std::optional<QUuid> selected;
        bool playbookFirst;
        QStringList titles;
        QString wholeSubtitle;
    };
    // The counts are the PDF's: the empty block is not in it.
    const Row rows[] = {
        {outlined, a.id, false, {current, whole, "Ataque", "Vacío"},
         localizedAppFormat("diagram.n.bloques.n.referencias.fmt", {qint64(1), qint64(3)})},
        {outlined, a.id, true, {whole, current, "Ataque", "Vacío"}, {}},
        {outlined, std::nullopt, false, {whole, "Ataque", "Vacío"}, {}},
        {outlined, QUuid::createUuid(), false, {whole, "Ataque", "Vacío"}, {}},
        {bare, b.id, false, {current, whole},
         localizedAppFormat("diagram.n.jugadas.fmt", {qint64(2)})}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.titles.join(",").toStdString());
        show(row.document, {std::nullopt, row.selected, row.playbookFirst});
        QStringList titles;
        for (ModalSelectableRow* scopeRow : panel->scopeRows())
            titles.append(scopeRow->titleLabel()->text());
        EXPECT_EQ(titles, row.titles);
        if (!row.wholeSubtitle.isEmpty()) {
            const ModalSelectableRow* wholeRow = panel->scopeRows()[titles.indexOf(whole)];
            EXPECT_EQ(wholeRow->subtitleLabel()->text(), row.wholeSubtitle);
        }
    }
    show(outlined);
    EXPECT_EQ(panel->scopeRows()[1]->subtitleLabel()->text(),
              localizedAppFormat("diagram.n.referencias.fmt", {qint64(3)}));
}

TEST_F(PlayDiagramExportOptionsPanelTest, ChoosingARowSetsTheScopeAndTheSummaryNamesIt)
{
    const Play a = makePlay("Cuernos", 2);
    const PlaybookExportChapter attack = chapter("Ataque", {a.id});
    show(playbook({a}, {attack}), {std::nullopt, a.id});
    EXPECT_EQ(panel->scopeSection()->summary(), localizedAppString("diagram.playbook.completo"));
    EXPECT_TRUE(panel->scopeSection()->isSummaryShown());

    QTest::mouseClick(panel->scopeSection()->toggleButton(), Qt::LeftButton);
    EXPECT_TRUE(panel->scopeSection()->isExpanded());
    EXPECT_FALSE(panel->scopeSection()->isSummaryShown());
    QTest::mouseClick(panel->scopeRows()[2], Qt::LeftButton);
    EXPECT_EQ(config.scope, PlayDiagramExportScope::chapter(attack.id));
    EXPECT_TRUE(panel->scopeRows()[2]->isSelected());
    EXPECT_FALSE(panel->scopeRows()[1]->isSelected());
    EXPECT_EQ(panel->scopeSummary(), "Ataque");
    EXPECT_EQ(writes, 1);

    struct Row {
        PlayDiagramExportScope scope;
        QString summary;
    };
    const Row rows[] = {{PlayDiagramExportScope::play(a.id), "Cuernos"},
                        {PlayDiagramExportScope::play(QUuid::createUuid()),
                         localizedAppString("diagram.jugada.actual")},
                        {PlayDiagramExportScope::chapter(QUuid::createUuid()), "Bloque"}};
    for (const Row& row : rows) {
        setScope(row.scope);
        EXPECT_EQ(panel->scopeSummary(), row.summary);
        EXPECT_EQ(panel->scopeSection()->summary(), row.summary);
    }
}

TEST_F(PlayDiagramExportOptionsPanelTest, TheScopeTaskCountsPlayableClipsAndEnablesTheClipFormats)
{
    QList<PlayLink> twoWithOneMissing = playableLinks(2);
    twoWithOneMissing.insert(1, missingLink());
    const Play rich = makePlay("Cuernos", 3, twoWithOneMissing);
    const Play oneStep = makePlay("Zona", 1, playableLinks(1));
    const Play none = makePlay("Salida", 2, {missingLink()});
    const PlaybookDocument document = playbook({rich, oneStep, none});
    struct Row {
        const Play& play;
        int count;
        bool combinedDisabled;
        bool linkedDisabled;
    };
    const Row rows[] = {{rich, 2, false, false}, {oneStep, 1, true, false}, {none, 0, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.play.name.toStdString());
        config = {};
        config.scope = PlayDiagramExportScope::play(row.play.id);
        config.format = Format::animatedDiagram;
        show(document);
        EXPECT_EQ(panel->linkedClipCount(), row.count);
        PlayDiagramExportFormatCard* combined = panel->formatCard(Format::animatedPlusVideo);
        PlayDiagramExportFormatCard* linked = panel->formatCard(Format::linkedVideo);
        EXPECT_EQ(combined->isCardDisabled(), row.combinedDisabled);
        EXPECT_EQ(linked->isCardDisabled(), row.linkedDisabled);
        EXPECT_DOUBLE_EQ(linked->opacity(), row.linkedDisabled ? 0.45 : 1.0);
        QTest::mouseClick(linked, Qt::LeftButton);
        EXPECT_EQ(config.format, row.linkedDisabled ? Format::animatedDiagram : Format::linkedVideo);
    }
    // A chapter or the whole playbook counts nothing.
    setScope(PlayDiagramExportScope::entirePlaybook());
    EXPECT_EQ(panel->linkedClipCount(), 0);
    EXPECT_TRUE(panel->formatCard(Format::linkedVideo)->isCardDisabled());
}

TEST_F(PlayDiagramExportOptionsPanelTest, AScopeOfManyPlaysMovesAClipFormatToTheAnimation)
{
    const Play play = makePlay("Cuernos", 3, playableLinks(1));
    const PlaybookExportChapter attack = chapter("Ataque", {play.id});
    const PlaybookDocument document = playbook({play}, {attack});

    config.format = Format::linkedVideo;
    show(document);
    EXPECT_EQ(config.format, Format::animatedDiagram);

    config.scope = PlayDiagramExportScope::play(play.id);
    config.format = Format::animatedPlusVideo;
    show(document);
    EXPECT_EQ(config.format, Format::animatedPlusVideo);
    setScope(PlayDiagramExportScope::chapter(attack.id));
    EXPECT_EQ(config.format, Format::animatedDiagram);
    setScope(PlayDiagramExportScope::play(play.id));
    EXPECT_EQ(config.format, Format::animatedDiagram);
    EXPECT_EQ(panel->linkedClipCount(), 1);
}

TEST_F(PlayDiagramExportOptionsPanelTest, TheUnavailabilityNoteSaysWhyTheScopeCannotBeExported)
{
    const Play single = makePlay("Zona", 1);
    const Play two = makePlay("Cuernos", 2);
    struct Row {
        QList<Play> plays;
        Format format;
        QString note;
    };
    const Row rows[] = {
        {{}, Format::pdf, localizedAppString("diagram.no.hay.jugadas.con.cuadros.para.exportar")},
        {{},
         Format::animatedDiagram,
         localizedAppString("diagram.no.hay.jugadas.con.cuadros.para.exportar")},
        {{single}, Format::pdf, {}},
        {{single},
         Format::animatedDiagram,
         localizedAppString("diagram.animacion.requiere.al.menos.dos.cuadros")},
        {{single, two}, Format::animatedDiagram, {}},
        {{}, Format::linkedVideo, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note.toStdString());
        show(playbook(row.plays));
        // After the scope task, which moves a clip format off a whole-playbook scope.
        config.format = row.format;
        panel->refresh();
        EXPECT_EQ(panel->unavailabilityNote()->isVisible(), !row.note.isEmpty());
        if (!row.note.isEmpty()) {
            EXPECT_EQ(panel->unavailabilityText()->text(), row.note);
        }
    }
}

TEST_F(PlayDiagramExportOptionsPanelTest, APresetWritesItsValuesWithoutTurningCustom)
{
    show(playbook({makePlay("Zona", 2)}));
    Settings start;
    start.startEachSectionOnNewRow = true;
    start.includeTableOfContents = true;
    start.customPageTitle = QStringLiteral("Scouting");
    start.playSubtitleMode = PlayDiagramPDFPlaySubtitleMode::category;
    config.pdfSettings = start;
    panel->refresh();

    QComboBox* preset = pdf().presetPicker();
    for (PlayDiagramPDFExportPreset chosen :
         {PlayDiagramPDFExportPreset::oneStepPerPage, PlayDiagramPDFExportPreset::setsScouting,
          PlayDiagramPDFExportPreset::custom}) {
        SCOPED_TRACE(int(chosen));
        Settings expected = config.pdfSettings;
        expected.applyPreset(chosen);
        preset->setCurrentIndex(preset->findData(int(chosen)));
        EXPECT_EQ(config.pdfSettings, expected);
        EXPECT_EQ(config.pdfSettings.preset, chosen);
        // The controls show the preset's values.
        EXPECT_EQ(picker("pdf.stepsPerRow")->currentData().toInt(), expected.stepsPerRow);
        EXPECT_EQ(picker("pdf.ballStyle")->currentData().toInt(), int(expected.ballStyle));
    }
    EXPECT_EQ(config.pdfSettings.customPageTitle, "Scouting");
    EXPECT_EQ(config.pdfSettings.playSubtitleMode, PlayDiagramPDFPlaySubtitleMode::none);
    EXPECT_EQ(panel->pdfOptionsGroup()->summary(),
              localizedAppString("diagram.preset.personalizado"));
}

TEST_F(PlayDiagramExportOptionsPanelTest, EveryOtherControlMarksThePresetCustom)
{
    show(playbook({makePlay("Zona", 2)}));
    const QList<bool Settings::*> toggles = {
        &Settings::includePageNumbers,          &Settings::includePlayLabels,
        &Settings::includeFrameLabels,          &Settings::includePlayNotes,
        &Settings::includeDiagramFrames,        &Settings::startEachPlayOnNewRow,
        &Settings::startEachPlayOnNewPage,      &Settings::avoidPlayLineBreak,
        &Settings::avoidPlayPageBreak,          &Settings::startEachSectionOnNewRow,
        &Settings::startEachSectionOnNewPage,   &Settings::includeCover,
        &Settings::includeTableOfContents,      &Settings::includePlaysInTableOfContents};
    for (int i = 0; i < toggles.size(); ++i) {
        SCOPED_TRACE(i);
        config.pdfSettings = Settings();
        config.pdfSettings.includeTableOfContents = true;
        panel->refresh();
        QCheckBox* box = toggle(toggles[i]);
        ASSERT_NE(box, nullptr);
        const bool before = config.pdfSettings.*toggles[i];
        box->click();
        EXPECT_EQ(config.pdfSettings.*toggles[i], !before);
        EXPECT_EQ(config.pdfSettings.preset, PlayDiagramPDFExportPreset::custom);
    }
    const std::pair<const char*, int> pickers[] = {{"pdf.pageTitleMode", 0},
                                                   {"pdf.pageNumberPosition", 0},
                                                   {"pdf.stepsPerRow", 3},
                                                   {"pdf.rowsPerPage", 5},
                                                   {"pdf.ballStyle", 1}};
    for (const auto& [name, index] : pickers) {
        SCOPED_TRACE(name);
        config.pdfSettings = Settings();
        panel->refresh();
        picker(name)->setCurrentIndex(index);
        EXPECT_EQ(config.pdfSettings.preset, PlayDiagramPDFExportPreset::custom);
    }
    EXPECT_EQ(config.pdfSettings.ballStyle, PlayDiagramBallStyle::printMonochrome);

    for (QLineEdit* field : {pdf().subtitleField(), pdf().customTitleField()}) {
        config.pdfSettings = Settings();
        config.pdfSettings.pageTitleMode = PlayDiagramPDFPageTitleMode::custom;
        panel->refresh();
        QTest::keyClicks(field, "Ab");
        EXPECT_EQ(config.pdfSettings.preset, PlayDiagramPDFExportPreset::custom);
    }
    EXPECT_EQ(config.pdfSettings.customPageTitle, "Ab");
}

TEST_F(PlayDiagramExportOptionsPanelTest, ATypedLogoKeepsThePresetAndAPickedOneTurnsItCustom)
{
    show(playbook({makePlay("Zona", 2)}));
    QTest::keyClicks(pdf().logoField(), "/tmp/escudo.png");
    EXPECT_EQ(config.pdfSettings.teamLogoPath, "/tmp/escudo.png");
    EXPECT_EQ(config.pdfSettings.preset, PlayDiagramPDFExportPreset::setsScouting);

    chosenLogo.reset();
    pdf().browseButton()->click();
    EXPECT_EQ(config.pdfSettings.teamLogoPath, "/tmp/escudo.png");
    EXPECT_EQ(config.pdfSettings.preset, PlayDiagramPDFExportPreset::setsScouting);

    chosenLogo = QStringLiteral("/home/equipo/logo nuevo.jpg");
    pdf().browseButton()->click();
    EXPECT_EQ(config.pdfSettings.teamLogoPath, "/home/equipo/logo nuevo.jpg");
    EXPECT_EQ(config.pdfSettings.preset, PlayDiagramPDFExportPreset::custom);
    EXPECT_EQ(pdf().logoField()->text(), "/home/equipo/logo nuevo.jpg");
}

TEST_F(PlayDiagramExportOptionsPanelTest, DependentControlsAreHiddenOrDisabledAndKeepTheirValues)
{
    show(playbook({makePlay("Zona", 2)}));
    Settings settings;
    settings.stepsPerRow = 1;
    settings.rowsPerPage = 1;
    settings.startEachPlayOnNewPage = true;
    settings.includePlayLabels = false;
    settings.includeTableOfContents = false;
    settings.includePageNumbers = false;
    settings.pageNumberPosition = PlayDiagramPDFPageNumberPosition::top;
    settings.customPageTitle = QStringLiteral("Guardado");
    config.pdfSettings = settings;
    panel->refresh();
    for (QCheckBox* box : pdf().breakRuleToggles())
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    EXPECT_TRUE(toggle(&Settings::startEachPlayOnNewPage)->isChecked());
    EXPECT_FALSE(toggle(&Settings::includePlayNotes)->isEnabled());
    EXPECT_TRUE(toggle(&Settings::includePlayNotes)->isChecked());
    EXPECT_TRUE(pdf().tableOfContentsNote()->isHidden());
    EXPECT_FALSE(toggle(&Settings::includePlaysInTableOfContents)->isEnabled());
    EXPECT_TRUE(pdf().customTitleField()->isHidden());
    EXPECT_TRUE(pdf().numberPositionPicker()->parentWidget()->isHidden());

    picker("pdf.rowsPerPage")->setCurrentIndex(1);
    toggle(&Settings::includeTableOfContents)->click();
    toggle(&Settings::includePageNumbers)->click();
    picker("pdf.pageTitleMode")->setCurrentIndex(2);
    for (QCheckBox* box : pdf().breakRuleToggles())
        EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(pdf().tableOfContentsNote()->isHidden());
    EXPECT_TRUE(toggle(&Settings::includePlaysInTableOfContents)->isEnabled());
    EXPECT_FALSE(pdf().customTitleField()->isHidden());
    EXPECT_EQ(pdf().customTitleField()->text(), "Guardado");
    EXPECT_EQ(config.pdfSettings.pageNumberPosition, PlayDiagramPDFPageNumberPosition::top);
    EXPECT_EQ(pdf().summaryLine()->text(),
              localizedAppFormat("diagram.plantilla.lineas.negras.fmt",
                                 {config.pdfSettings.summaryLines()}));
}

TEST_F(PlayDiagramExportOptionsPanelTest, TheSpeedMenuShowsTheLabelAndWritesOnlyItsOptions)
{
    const Play play = makePlay("Cuernos", 3);
    config.format = Format::animatedDiagram;
    config.playbackSpeed = 0.3;
    show(playbook({play}));
    QToolButton* button = panel->animationSpeedRow()->menuButton();
    EXPECT_EQ(button->text(), QString::fromUtf8("0,8×"));
    QStringList entries;
    for (QAction* action : panel->animationSpeedRow()->menu()->actions()) {
        entries.append(action->text());
        EXPECT_FALSE(action->isChecked());
    }
    EXPECT_EQ(entries, QString::fromUtf8("0,5×|0,75×|1×|1,5×|2×").split('|'));
    panel->animationSpeedRow()->menu()->actions()[3]->trigger();
    EXPECT_DOUBLE_EQ(config.playbackSpeed, 0.5625);
    EXPECT_EQ(button->text(), QString::fromUtf8("1,5×"));
    EXPECT_TRUE(panel->animationSpeedRow()->menu()->actions()[3]->isChecked());
    // The combined group shows the same bound speed.
    EXPECT_EQ(panel->combinedSpeedRow()->menuButton()->text(), QString::fromUtf8("1,5×"));

    const std::pair<double, const char*> labels[] = {
        {0.375, "1×"}, {0.28125, "0,75×"}, {0.5625, "1,5×"}, {0.1875, "0,5×"},
        {0.75, "2×"},  {1.0, "2×"},        {0.1, "0,5×"},    {std::nan(""), "0,5×"}};
    for (const auto& [speed, label] : labels)
        EXPECT_EQ(PlayDiagramExportOptionsPanel::playbackSpeedLabel(speed), QString::fromUtf8(label))
            << speed;
}

TEST_F(PlayDiagramExportOptionsPanelTest, TheVideoFormatBlockEditsTheBoundSettings)
{
    config.format = Format::animatedDiagram;
    show(playbook({makePlay("Cuernos", 3)}));
    PlayDiagramVideoFormatSection* section = panel->videoFormatSection(0);
    QStringList resolutions;
    for (int i = 0; i < section->resolutionPicker()->count(); ++i)
        resolutions.append(section->resolutionPicker()->itemText(i));
    EXPECT_EQ(resolutions,
              QString::fromUtf8("1080×1080|1920×1080|1280×720|720×576").split('|'));
    EXPECT_EQ(section->resolutionPicker()->currentText(), QString::fromUtf8("1920×1080"));
    section->resolutionPicker()->setCurrentIndex(0);
    section->bitratePicker()->setCurrentIndex(2);
    section->muteToggle()->click();
    EXPECT_EQ(config.videoSettings,
              (PlayDiagramVideoExportSettings{ExportResolution::original, ExportBitrate::alta, false}));
    EXPECT_EQ(panel->videoFormatSection(2)->resolutionPicker()->currentIndex(), 0);
    EXPECT_TRUE(labelsIn(panel->summaryLabels()).contains(QString::fromUtf8("MP4 1080×1080")));
}

TEST_F(PlayDiagramExportOptionsPanelTest, TheSummaryLabelsCountPlaysAndTransitions)
{
    const Play four = makePlay("A", 4);
    const Play one = makePlay("B", 1);
    const Play two = makePlay("C", 2);
    struct Row {
        QList<Play> plays;
        QStringList labels;
    };
    const Row rows[] = {
        {{one}, {"1 jugada", "0 transiciones", QString::fromUtf8("MP4 1920×1080")}},
        {{four, one, two}, {"3 jugadas", "4 transiciones", QString::fromUtf8("MP4 1920×1080")}},
        {{two}, {"1 jugada", QString::fromUtf8("1 transición"), QString::fromUtf8("MP4 1920×1080")}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.labels.join(",").toStdString());
        config.format = Format::animatedDiagram;
        show(playbook(row.plays));
        EXPECT_EQ(labelTexts(panel->exportSummaryLabels()), row.labels);
        ASSERT_NE(panel->summaryLabels(), nullptr);
        for (const QString& label : row.labels)
            EXPECT_TRUE(labelsIn(panel->summaryLabels()).contains(label));
    }
    // A scope without plays has no summary; the combined group still states the order.
    config.format = Format::animatedPlusVideo;
    show(playbook({}));
    EXPECT_EQ(panel->summaryLabels(), nullptr);
    ASSERT_NE(panel->montageOrderRow(), nullptr);
    EXPECT_TRUE(labelsIn(panel->montageOrderRow())
                    .contains(localizedAppFormat("diagram.primero.animacion.despues.clips.fmt",
                                                 {qint64(0)})));
}

TEST_F(PlayDiagramExportOptionsPanelTest, TheLinkedVideoBlockSummarisesClipsOrSaysWhyNot)
{
    const Play linked = makePlay("Cuernos", 2, playableLinks(1));
    const Play bare = makePlay("Zona", 2);
    const PlaybookExportChapter attack = chapter("Ataque", {linked.id});
    const PlaybookDocument document = playbook({linked, bare}, {attack});
    const QString onlyOnePlay =
        localizedAppString("diagram.diagrama.video.y.jugada.en.video.solo.estan.disp");
    const QString noClips =
        localizedAppString("diagram.esta.jugada.no.tiene.clips.enlazados.reproducibl");
    struct Row {
        PlayDiagramExportScope scope;
        QString note;
    };
    const Row rows[] = {{PlayDiagramExportScope::entirePlaybook(), onlyOnePlay},
                        {PlayDiagramExportScope::chapter(attack.id), onlyOnePlay},
                        {PlayDiagramExportScope::play(bare.id), noClips},
                        {PlayDiagramExportScope::play(linked.id), {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note.toStdString());
        config.scope = row.scope;
        config.format = Format::linkedVideo;
        show(document);
        config.format = Format::linkedVideo;
        panel->refresh();
        EXPECT_EQ(panel->linkedVideoNote()->isVisible(), !row.note.isEmpty());
        EXPECT_EQ(panel->linkedVideoSummaryBox()->isVisible(), row.note.isEmpty());
        if (!row.note.isEmpty()) {
            EXPECT_EQ(panel->linkedVideoNote()->text(), row.note);
        }
    }
    ASSERT_NE(panel->linkedClipsRow(), nullptr);
    EXPECT_TRUE(labelsIn(panel->linkedClipsRow())
                    .contains(localizedAppFormat("diagram.n.clips.enlazados.fmt", {qint64(1)})));
}

TEST_F(PlayDiagramExportOptionsPanelTest, AFormatCardShowsSelectionAndDisabledStates)
{
    const Play play = makePlay("Cuernos", 2);
    config.scope = PlayDiagramExportScope::play(play.id);
    config.format = Format::animatedPlusVideo;
    show(playbook({play}));
    PlayDiagramExportFormatCard* selected = panel->formatCard(Format::animatedPlusVideo);
    EXPECT_TRUE(selected->isCardSelected());
    EXPECT_TRUE(selected->isCardDisabled());
    EXPECT_EQ(selected->selectionMark()->symbol(), "checkmark.circle.fill");
    EXPECT_EQ(selected->selectionMark()->color(), uiColor(UiColor::accent));
    EXPECT_EQ(selected->symbol()->color(), uiColor(UiColor::secondary));
    EXPECT_EQ(selected->background(), uiColorWithOpacity(uiColor(UiColor::accent), 0.10));

    PlayDiagramExportFormatCard* plain = panel->formatCard(Format::pdf);
    EXPECT_FALSE(plain->isCardSelected());
    EXPECT_FALSE(plain->isCardDisabled());
    EXPECT_EQ(plain->selectionMark()->symbol(), "circle");
    EXPECT_EQ(plain->outline().alpha(), 0);
    EXPECT_DOUBLE_EQ(plain->opacity(), 1.0);
    QTest::mouseClick(plain, Qt::LeftButton);
    EXPECT_EQ(config.format, Format::pdf);
    EXPECT_TRUE(plain->isCardSelected());
}
