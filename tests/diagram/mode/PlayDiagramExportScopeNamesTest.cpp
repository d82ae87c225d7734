#include "DiagramModeOperationsFixture.h"

#include "diagram/mode/DiagramExportDestination.h"
#include "diagram/mode/PlayDiagramExportScopeNames.h"
#include "platform/Localization.h"
#include "playbook/PlaybookExportFixtures.h"
#include "support/QtPrinting.h"
#include "support/ScopedInterfaceLanguage.h"

#include <gtest/gtest.h>

namespace {

using F = PlayDiagramExportFormat;

PlaybookDocument namedPlaybook(const QString& name)
{
    PlaybookDocument document;
    document.id = exportId(name);
    document.name = name;
    return document;
}

} // namespace

TEST(PlayDiagramExportScopeNames, FormatsReportWhyTheyCannotBeExported)
{
    ScopedInterfaceLanguage spanish(QuillmereLanguagePreference::spanish);
    const QString noPlays = localizedAppString("diagram.no.hay.jugadas.con.cuadros.para.exportar");
    const QString twoSteps = localizedAppString("diagram.animacion.requiere.al.menos.dos.cuadros");
    const QList<Play> none;
    const QList<Play> single{exportPlay("A", 1), exportPlay("B", 1)};
    const QList<Play> moving{exportPlay("A", 1), exportPlay("C", 3)};
    struct Row {
        F format;
        QList<Play> plays;
        std::optional<QString> reason;
    };
    const Row rows[] = {
        {F::pdf, none, noPlays},
        {F::pdf, single, std::nullopt},
        {F::animatedDiagram, none, noPlays},
        {F::animatedDiagram, single, twoSteps},
        {F::animatedDiagram, moving, std::nullopt},
        {F::animatedPlusVideo, none, std::nullopt},
        {F::linkedVideo, none, std::nullopt},
        {F::linkedVideo, single, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(formatUnavailableReason(row.format, row.plays), row.reason)
            << rawValue(row.format).toStdString() << " " << row.plays.size();
    EXPECT_NE(noPlays, "diagram.no.hay.jugadas.con.cuadros.para.exportar");
}

TEST(PlayDiagramExportScopeNames, TransitionsCountStepsAfterTheFirst)
{
    struct Row {
        QList<int> steps;
        qint64 transitions;
    };
    const Row rows[] = {{{}, 0}, {{1, 3, 0}, 2}, {{4}, 3}, {{2, 2, 2}, 3}};
    for (const Row& row : rows) {
        QList<Play> plays;
        for (int n : row.steps)
            plays.append(exportPlay(QString::number(plays.size()), n));
        EXPECT_EQ(totalTransitionCount(plays), row.transitions);
    }
}

TEST(PlayDiagramExportScopeNames, NamePartsAreCleaned)
{
    struct Row {
        const char* text;
        const char* part;
    };
    const Row rows[] = {
        {"Ataque: 1/2", "Ataque_ 1_2"},
        {"a:b/c\\d?e%f*g|h\"i<j>k", "a_b_c_d_e_f_g_h_i_j_k"},
        {"Zona 2.3", "Zona 2.3"},           // a number is no extension
        {"Sistemas.qmplaybook", "Sistemas"}, // a file extension is dropped
        {"Sets v1.pdf", "Sets v1"},
        {"Salida \u2013 BLOB", "Salida _ BLOB"},
        {"A  B   C", "A B  C"},                // one pass: three blanks become two
        {"  \n Caja \t", "Caja"},
        {"   ", "untitled"},
        {"", "untitled"},
        {".pdf", ".pdf"},                     // a leading dot is a name, not an extension
        {"Lento.", "Lento."},
        {"x/y.mp4", "x_y"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(exportFileNamePart(QString::fromUtf8(row.text)), QString::fromUtf8(row.part))
            << row.text;
}

TEST(PlayDiagramExportScopeNames, SuggestedNamesFollowScopeAndFormat)
{
    PlaybookDocument document = namedPlaybook("Ataque: 1/2");
    const Play cuernos = exportPlay("Cuernos | Flex", 3);
    document.plays = {cuernos};
    PlaybookExportChapter zone = exportChapter("Zona 2.3", {{cuernos}});
    document.exportOutline.chapters = {zone};
    const auto whole = PlayDiagramExportScope::entirePlaybook();
    const auto play = PlayDiagramExportScope::play(cuernos.id);
    const auto block = PlayDiagramExportScope::chapter(zone.id);
    const auto missingPlay = PlayDiagramExportScope::play(exportId("nowhere"));
    const auto missingBlock = PlayDiagramExportScope::chapter(exportId("nowhere"));
    struct Row {
        PlayDiagramExportScope scope;
        F format;
        const char* name;
    };
    const Row rows[] = {
        {whole, F::pdf, "Ataque_ 1_2.pdf"},
        {whole, F::animatedDiagram, "Ataque_ 1_2_animacion.mp4"},
        {whole, F::animatedPlusVideo, "Ataque_ 1_2_diagrama_video.mp4"},
        {whole, F::linkedVideo, "Ataque_ 1_2_video.mp4"},
        {play, F::pdf, "Ataque_ 1_2_Cuernos _ Flex.pdf"},
        {play, F::animatedDiagram, "Ataque_ 1_2_Cuernos _ Flex_animacion.mp4"},
        {play, F::animatedPlusVideo, "Ataque_ 1_2_Cuernos _ Flex_diagrama_video.mp4"},
        {play, F::linkedVideo, "Ataque_ 1_2_Cuernos _ Flex_video.mp4"},
        {block, F::pdf, "Ataque_ 1_2_Zona 2.3.pdf"},
        {block, F::animatedDiagram, "Ataque_ 1_2_Zona 2.3.mp4"},
        {block, F::linkedVideo, "Ataque_ 1_2_Zona 2.3.mp4"},
        {missingPlay, F::animatedDiagram, "Ataque_ 1_2_jugada_animacion.mp4"},
        {missingBlock, F::pdf, "Ataque_ 1_2_bloque.pdf"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(suggestedExportFileName(document, row.scope, row.format),
                  QString::fromUtf8(row.name))
            << row.name;
    EXPECT_EQ(suggestedExportFileName(namedPlaybook("  "), whole, F::pdf), "untitled.pdf");
}

// The diagram screen's save panel proposes the same name and says what the format writes; a
// scope's plays come from the export items, library first.
TEST(PlayDiagramExportScopeNames, ScreenSavePanelUsesTheSharedNames)
{
    ScopedInterfaceLanguage spanish(QuillmereLanguagePreference::spanish);
    ScriptedPackagePanels panels;
    panels.answers.push_back(QStringLiteral("/tmp/out.mp4"));
    PlaybookDocument document = namedPlaybook("Sets: zona");
    const Play cuernos = exportPlay("Cuernos", 3);
    document.plays = {cuernos};
    PlayDiagramExportConfiguration configuration;
    configuration.scope = PlayDiagramExportScope::play(cuernos.id);
    configuration.format = F::animatedDiagram;

    const auto destination = promptExportDestinationWith(panels, configuration, document);
    ASSERT_TRUE(std::holds_alternative<QString>(destination));
    ASSERT_EQ(panels.saveRequests.size(), 1);
    const auto& request = panels.saveRequests[0];
    EXPECT_EQ(request.proposedFileName, "Sets_ zona_Cuernos_animacion.mp4");
    EXPECT_EQ(request.title, localizedAppString("diagram.guardar.video"));
    EXPECT_EQ(request.message, localizedAppString("diagram.animacion.diagrama.entre.cuadros.mp4"));

    // The library's copy of a play is the one exported; a stepless play gives nothing.
    PlaybookDocument library = namedPlaybook(kLibraryPlaybookName);
    Play libraryCopy = cuernos;
    libraryCopy.steps.append(PlayStep::makeEmpty());
    library.plays = {libraryCopy};
    EXPECT_EQ(playsForExportScope(document, library, configuration.scope, {}),
              QList<Play>{libraryCopy});
    document.plays[0].steps.clear();
    EXPECT_TRUE(
        playsForExportScope(document, std::nullopt, configuration.scope, {}).isEmpty());
}
