#include "playbook/PlayDiagramPDFCoverPage.h"

#include "platform/LocalizedFormat.h"
#include "playbook/PlayDiagramPDFTestLogo.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

Play playWithSteps(const QString& name, int steps)
{
    Play play;
    play.id = QUuid::createUuid();
    play.name = name;
    play.steps = QList<PlayStep>(steps);
    return play;
}

PlayDiagramPDFCoverPage coverOf(const PlaybookDocument& document, std::optional<QImage> logo = {})
{
    return {document, {playWithSteps("Floppy", 3), playWithSteps("Horns", 2)}, logo,
            QDate(2026, 3, 5)};
}

QImage renderCoverPage(const PlayDiagramPDFCoverPage& cover)
{
    return renderPlayDiagramPDFPageImage(cover.outerSize(),
                                         [&](QPainter& painter) { cover.paint(painter); });
}

QColor pixelAt(const QImage& image, double x, double y)
{
    return image.pixelColor(int(x * 3), int(y * 3));
}

bool hasInkIn(const QImage& image, const QRectF& points)
{
    const QRect box = QRectF(points.topLeft() * 3, points.size() * 3).toAlignedRect();
    for (int y = box.top(); y <= box.bottom(); y += 2)
        for (int x = box.left(); x <= box.right(); x += 2)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                return true;
    return false;
}

} // namespace

TEST(PlayDiagramPDFCoverPage, InformationLinesCountEachPlayAndItsSteps)
{
    ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
    PlaybookDocument document;
    document.name = "Sets";
    document.category = PlaybookCategory::opponent;
    const QStringList lines = coverOf(document).informationLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(localizedAppString("diagram.rival"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("March 5, 2026")) << lines[1].toStdString();
    EXPECT_EQ(lines[2], localizedAppFormat("diagram.n.jugadas.cuadros.fmt", {2, 5}));
    EXPECT_TRUE(lines[2].contains('2') && lines[2].contains('5'));
}

TEST(PlayDiagramPDFCoverPage, NotesAndTagsShowOnlyWhenThereAreAny)
{
    ScopedInterfaceLanguage spanish(QuillmereLanguagePreference::spanish);
    PlaybookDocument document;
    document.name = "Sets";
    document.notes = QString(" \n ");
    PlayDiagramPDFCoverPage cover = coverOf(document);
    EXPECT_FALSE(cover.notesText().has_value());
    EXPECT_FALSE(cover.tagsLine().has_value());
    EXPECT_TRUE(cover.layout().notes.isEmpty());
    EXPECT_TRUE(cover.layout().tags.isEmpty());

    cover.document.notes = QString("  Press break \n");
    cover.document.tags = {"zona", "", "zona"};
    EXPECT_EQ(cover.notesText(), QString("Press break"));
    EXPECT_EQ(cover.tagsLine(), localizedAppFormat("diagram.etiquetas.fmt", {"zona, , zona"}));
    const auto parts = cover.layout();
    EXPECT_LT(parts.information.bottom(), parts.notes.top());
    EXPECT_LT(parts.notes.bottom(), parts.tags.top());
    EXPECT_LT(parts.tags.bottom(), parts.caption.top());
}

TEST(PlayDiagramPDFCoverPage, LogoTakesRoomOnlyWhenThereIsOne)
{
    PlaybookDocument document;
    document.name = "Sets";
    const auto without = coverOf(document).layout();
    const auto with = coverOf(document, blueLogo()).layout();
    EXPECT_TRUE(without.logo.isEmpty());
    EXPECT_DOUBLE_EQ(with.logo.height(), 72);
    EXPECT_DOUBLE_EQ(with.logo.width(), 144);
    EXPECT_DOUBLE_EQ(with.nameBox.height() - without.nameBox.height(), 72 + 18);
    EXPECT_DOUBLE_EQ(with.nameBox.width(), 595.28);
    EXPECT_NEAR(with.logo.center().x(), 48 + 595.28 / 2, 1e-9);
}

TEST(PlayDiagramPDFCoverPage, PaintsTheFramedNameOnWhite)
{
    PlaybookDocument document;
    document.name = "Sets";
    const PlayDiagramPDFCoverPage cover = coverOf(document, blueLogo());
    const QImage page = renderCoverPage(cover);
    ASSERT_EQ(page.size(), QSize(2074, 2814));
    const auto parts = cover.layout();
    EXPECT_EQ(pixelAt(page, 10, 10), QColor(Qt::white));
    EXPECT_EQ(pixelAt(page, 680, 930), QColor(Qt::white));
    // The outline is 2 points wide, centred on the box's edge.
    EXPECT_EQ(pixelAt(page, parts.nameBox.left() + 0.5, parts.nameBox.center().y()),
              QColor(Qt::black));
    EXPECT_EQ(pixelAt(page, parts.nameBox.left() + 3, parts.nameBox.center().y()),
              QColor(Qt::white));
    EXPECT_EQ(pixelAt(page, parts.logo.center().x(), parts.logo.center().y()), QColor(Qt::blue));
    EXPECT_TRUE(hasInkIn(page, parts.name));
    EXPECT_TRUE(hasInkIn(page, parts.caption));
}

// Notes of any length stop above the tags and the closing caption, inside the page.
TEST(PlayDiagramPDFCoverPage, VeryLongNotesAreCutAtThePage)
{
    const PlaybookDocument document{.name = QString(5000, u'N'),
                                    .tags = {"one", "two"},
                                    .notes = QString("word ").repeated(4000)};
    const PlayDiagramPDFCoverPage cover = coverOf(document);
    const auto parts = cover.layout();
    EXPECT_GT(parts.notesMaxLines, 0);
    EXPECT_LE(parts.notes.bottom(), parts.tags.top());
    EXPECT_LE(parts.tags.bottom(), parts.caption.top());
    EXPECT_NEAR(parts.caption.bottom(), 48 + 841.89, 1e-9);
    const QImage page = renderCoverPage(cover);
    EXPECT_TRUE(hasInkIn(page, parts.caption));
    EXPECT_FALSE(hasInkIn(page, QRectF(0, 48 + 841.89 + 1, 691.28, 46)));
}
