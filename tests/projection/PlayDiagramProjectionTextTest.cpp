// A court text of a projected play: drawn whole on the court of the projection window that Draw
// opens and of the embedded diagram, not cut at the court's edge.

#include "ProjectionTestSupport.h"

#include "projection/PlayDiagramProjectionView.h"
#include "support/CourtTextInk.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

Play playWithText(const PlayTextAnnotation& text)
{
    Play play = playOfEmptySteps(1, QStringLiteral("Cuernos"));
    play.steps[0].texts = {text};
    return play;
}

void expectWholeOnTheCourt(PlayDiagramProjectionView& view, const PlayTextAnnotation& text)
{
    const QRect court = view.courtRect().toAlignedRect();
    ASSERT_GT(court.width(), 100);
    const QImage picture = view.grab().toImage();
    const QRect ink = CourtTextInk::textInk(picture, court);
    ASSERT_FALSE(ink.isEmpty());
    const double side = view.courtRect().width();
    const double size = PlayDiagramTokenSizes::labelFontSize(side, text.fontSize, 1);
    EXPECT_GT(ink.left(), court.left());
    EXPECT_LT(ink.right(), court.right() - 1) << "cut at the court's edge";
    EXPECT_GE(ink.width(), CourtTextInk::measuredWidth(text, side, 1) - 0.3 * size - 2);
}

} // namespace

TEST(PlayDiagramProjectionText, AMidCourtTextShowsWholeInTheWindowAndEmbedded)
{
    const PlayTextAnnotation text =
        CourtTextInk::courtText(QStringLiteral("Quedan 5 segundos"), 0.5, 0.5);
    PlaybookDocument document;
    document.name = QStringLiteral("Ofensiva");

    PlayDiagramProjectionWindowPresenter presenter;
    presenter.present(document, playWithText(text));
    QWidget* window = presenter.activeWindow();
    ASSERT_NE(window, nullptr);
    window->show();
    QCoreApplication::processEvents();
    auto* shown = window->findChild<PlayDiagramProjectionView*>();
    ASSERT_NE(shown, nullptr);
    {
        SCOPED_TRACE("projection window");
        expectWholeOnTheCourt(*shown, text);
    }
    window->close();
    QCoreApplication::processEvents();

    PlayDiagramProjectionView embedded(document, playWithText(text),
                                       PlayDiagramProjectionView::Layout::embedded);
    embedded.resize(480, 600);
    embedded.show();
    QCoreApplication::processEvents();
    SCOPED_TRACE("embedded");
    expectWholeOnTheCourt(embedded, text);
}
