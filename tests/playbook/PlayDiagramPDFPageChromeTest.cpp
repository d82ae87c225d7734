#include "playbook/PlayDiagramPDFPageChrome.h"

#include "support/FilePermissions.h"
#include "support/NamedPipe.h"
#include "support/ScopedInterfaceLanguage.h"

#include "ui/BrandingViews.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using Mode = PlayDiagramPDFPageTitleMode;
using Position = PlayDiagramPDFPageNumberPosition;
using Place = PlayDiagramPDFPageNumberPlace;

QImage solidImage(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Puts a known crest in the profile for one test and the previous sources back after it.
class ScopedCrest {
public:
    explicit ScopedCrest(std::optional<QImage> stored, std::optional<QImage> fallback)
        : m_before(quillmereCrestImages())
    {
        quillmereCrestImages().storedCrest = [stored] { return stored; };
        quillmereCrestImages().defaultCrest = [fallback] { return fallback; };
    }
    ~ScopedCrest() { quillmereCrestImages() = m_before; }

private:
    QuillmereCrestImages m_before;
};

PlaybookDocument playbookNamed(const QString& name)
{
    PlaybookDocument document;
    document.name = name;
    return document;
}

} // namespace

TEST(PlayDiagramPDFPageLabels, TitlesFollowTheTitleModeAndTrimTypedTexts)
{
    struct Row {
        Mode mode;
        QString custom;
        QString subtitle;
        QString name;
        std::optional<QString> title;
        std::optional<QString> shownSubtitle;
    };
    const Row rows[] = {
        {Mode::none, "Custom", "", "Book", std::nullopt, std::nullopt},
        {Mode::playbookName, "", "", "  Book ", QString("  Book "), std::nullopt},
        {Mode::playbookName, "", "", "", QString(""), std::nullopt},
        {Mode::custom, "  Sets \n", "", "Book", QString("Sets"), std::nullopt},
        {Mode::custom, " \n\t ", "", "Book", QString("Book"), std::nullopt},
        {Mode::none, "", "  Rival scout \n", "Book", std::nullopt, QString("Rival scout")},
        {Mode::playbookName, "", " \n ", "Book", QString("Book"), std::nullopt},
    };
    for (const Row& row : rows) {
        PlayDiagramPDFExportSettings settings;
        settings.pageTitleMode = row.mode;
        settings.customPageTitle = row.custom;
        settings.pageSubtitleText = row.subtitle;
        const PlayDiagramPDFPageLabels labels{playbookNamed(row.name), settings};
        EXPECT_EQ(labels.pageTitle(), row.title) << row.custom.toStdString();
        EXPECT_EQ(labels.pageSubtitle(), row.shownSubtitle) << row.subtitle.toStdString();
    }
}

TEST(PlayDiagramPDFPageLabels, PlaySubtitleIsTheCategoryTitleInCategoryModeOnly)
{
    ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
    PlaybookDocument document = playbookNamed("Book");
    document.category = PlaybookCategory::opponent;
    PlayDiagramPDFExportSettings settings;
    EXPECT_EQ(PlayDiagramPDFPageLabels({document, settings}).playSubtitle(), std::nullopt);
    settings.playSubtitleMode = PlayDiagramPDFPlaySubtitleMode::category;
    EXPECT_EQ(PlayDiagramPDFPageLabels({document, settings}).playSubtitle(),
              localizedAppString("diagram.rival"));
    EXPECT_EQ(playbookPDFShownText("diagram.notas"), QString("Notes"));
    EXPECT_EQ(playbookPDFShownText("Sets 2025"), QString("Sets 2025"));
}

// Which header row, title and number a page shows for each setting.
TEST(PlayDiagramPDFPageChrome, HeaderRowAndNumberFollowTheSettings)
{
    struct Row {
        const char* name;
        Mode mode;
        QString subtitle;
        bool logo;
        bool numbers;
        Position position;
        std::optional<int> page;
        bool header;
        std::optional<Place> place;
    };
    const Row rows[] = {
        {"no title, nothing else", Mode::none, "", false, true, Position::bottom, 3, false,
         Place::footer},
        {"title from the name", Mode::playbookName, "", false, true, Position::bottom, 3, true,
         Place::footer},
        {"custom title", Mode::custom, "", false, false, Position::bottom, 3, true, std::nullopt},
        {"subtitle alone", Mode::none, "Scout", false, true, Position::bottom, 3, true,
         Place::footer},
        {"logo alone", Mode::none, "", true, false, Position::bottom, 3, true, std::nullopt},
        {"top number alone", Mode::none, "", false, true, Position::top, 3, true, Place::header},
        {"top without a number", Mode::none, "", false, true, Position::top, std::nullopt,
         false, std::nullopt},
        {"numbers off", Mode::none, "", false, false, Position::top, 3, false, std::nullopt},
        {"centre", Mode::playbookName, "", false, true, Position::center, 3, true,
         Place::center},
        {"centre without a number", Mode::none, "", false, true, Position::center,
         std::nullopt, false, std::nullopt},
    };
    for (const Row& row : rows) {
        PlayDiagramPDFExportSettings settings;
        settings.pageTitleMode = row.mode;
        settings.pageSubtitleText = row.subtitle;
        settings.includePageNumbers = row.numbers;
        settings.pageNumberPosition = row.position;
        const std::optional<QImage> logo =
            row.logo ? std::optional<QImage>(solidImage({64, 32}, Qt::red)) : std::nullopt;
        const PlayDiagramPDFPageChrome chrome(playbookNamed("Book"), settings, row.page, logo);
        EXPECT_EQ(chrome.showsHeaderRow(), row.header) << row.name;
        EXPECT_EQ(chrome.numberPlace(), row.place) << row.name;
        EXPECT_EQ(chrome.numberRect().isEmpty(), !row.place.has_value()) << row.name;
        // Without a header the body starts at the top of the content frame, 36 below the edge.
        EXPECT_DOUBLE_EQ(chrome.bodyRect().top(), row.header ? 36 + 36 + 10 : 36) << row.name;
    }
}

TEST(PlayDiagramPDFPageChrome, NumbersSitAtTheirPlaces)
{
    PlayDiagramPDFExportSettings settings;
    const auto rectAt = [&](Position position) {
        settings.pageNumberPosition = position;
        return PlayDiagramPDFPageChrome(playbookNamed("Book"), settings, 12, std::nullopt)
            .numberRect();
    };
    const QRectF top = rectAt(Position::top);
    const QRectF centre = rectAt(Position::center);
    const QRectF bottom = rectAt(Position::bottom);
    // Right ends of the header and footer rows, the centre of the content frame.
    EXPECT_NEAR(top.right(), 36 + 595.28, 1e-6);
    EXPECT_NEAR(top.center().y(), 36 + 18, 1e-6);
    EXPECT_NEAR(bottom.right(), 36 + 595.28, 1e-6);
    EXPECT_NEAR(bottom.bottom(), 36 + 841.89, 1e-6);
    EXPECT_NEAR(centre.center().x(), 36 + 595.28 / 2, 1e-6);
    EXPECT_NEAR(centre.center().y(), 36 + 841.89 / 2, 1e-6);
    EXPECT_GT(top.width(), 0);
    const PlayDiagramPDFPageChrome chrome(playbookNamed("Book"), settings, 12, std::nullopt);
    EXPECT_NEAR(chrome.footerRect().bottom(), 36 + 841.89, 1e-6);
    EXPECT_LT(chrome.bodyRect().bottom(), chrome.footerRect().top());
    EXPECT_EQ(PlayDiagramPDFPageChrome::outerSize(), QSizeF(667.28, 913.89));
}

TEST(PlayDiagramPDFPageChrome, LogoSitsAtTheLeftOfTheHeaderAtHeight32)
{
    PlayDiagramPDFExportSettings settings;
    settings.pageTitleMode = Mode::none;
    const PlayDiagramPDFPageChrome chrome(playbookNamed("Book"), settings, 1,
                                          solidImage({200, 100}, Qt::red));
    EXPECT_EQ(chrome.logoRect(), QRectF(36, 38, 64, 32));
}

TEST(PlayDiagramPDFPageChrome, RendersOnWhiteAndKeepsTheBodyInsideItsBox)
{
    PlayDiagramPDFExportSettings settings;
    settings.pageNumberPosition = Position::center;
    const PlayDiagramPDFPageChrome chrome(playbookNamed("Book of sets"), settings, 7,
                                          solidImage({32, 32}, Qt::blue));
    const QRectF body = chrome.bodyRect();
    const QImage page = renderPlayDiagramPDFPageImage(chrome.outerSize(), [&](QPainter& p) {
        // A body that paints everywhere is cut at its box.
        chrome.paint(p, [](QPainter& painter, const QRectF&) {
            painter.fillRect(QRectF(-100, -100, 2000, 2000), Qt::green);
        });
    });
    ASSERT_EQ(page.size(), QSize(2002, 2742));
    const auto at = [&](double x, double y) { return page.pixelColor(int(x * 3), int(y * 3)); };
    EXPECT_EQ(at(5, 5), QColor(Qt::white));            // margin
    EXPECT_EQ(at(660, 900), QColor(Qt::white));        // margin
    EXPECT_EQ(at(body.left() + 100, body.top() + 100), QColor(Qt::green));
    EXPECT_EQ(at(300, body.top() - 2), QColor(Qt::white)); // between header and body
    EXPECT_EQ(at(36 + 16, 36 + 18), QColor(Qt::blue));     // the logo
}

TEST(PlayDiagramPDFPageImage, RendersAtTheScaleItIsAsked)
{
    const QImage small = renderPlayDiagramPDFPageImage(playDiagramPDFFrontPageSize(), {}, 1);
    EXPECT_EQ(small.size(), QSize(692, 938));
    EXPECT_EQ(small.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_TRUE(renderPlayDiagramPDFPageImage(QSizeF(0, 10), {}, 3).isNull());
}

TEST(PlayDiagramPDFExportError, DescriptionsAreLookedUp)
{
    using Kind = PlayDiagramPDFExportError::Kind;
    for (const Kind kind : {Kind::noPlaysToExport, Kind::cannotCreatePDF, Kind::writeFailed}) {
        const QString text = PlayDiagramPDFExportError{kind}.errorDescription();
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(isLocalizationKey(text)) << text.toStdString();
    }
}

TEST(PlaybookPDFDateFormatter, FollowsTheInterfaceLanguageAtEachCall)
{
    const QDate day(2026, 3, 5);
    {
        ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
        EXPECT_EQ(playbookPDFDateFormatter().locale.language(), QLocale::English);
        EXPECT_TRUE(playbookPDFDateFormatter().string(day).contains("March"));
    }
    ScopedInterfaceLanguage spanish(QuillmereLanguagePreference::spanish);
    EXPECT_EQ(playbookPDFDateFormatter().locale.language(), QLocale::Spanish);
    EXPECT_TRUE(playbookPDFDateFormatter().string(day).contains("marzo"));
}

namespace {

quint32 pngCrc(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    char length[4];
    qToBigEndian(quint32(data.size()), length);
    png.append(length, 4);
    const QByteArray body = QByteArray(type, 4) + data;
    png.append(body);
    char crc[4];
    qToBigEndian(pngCrc(body), crc);
    png.append(crc, 4);
}

// A black-and-white PNG of `side` x `side` pixels, small on disk, huge once decoded.
QByteArray hugePng(int side)
{
    QByteArray header(13, '\0');
    qToBigEndian(quint32(side), header.data());
    qToBigEndian(quint32(side), header.data() + 4);
    header[8] = 1; // bit depth
    header[9] = 0; // greyscale
    const int rowBytes = 1 + (side + 7) / 8;
    const QByteArray rows(qsizetype(rowBytes) * side, '\xff'); // white, filter bytes 255 fixed below
    QByteArray raw = rows;
    for (int y = 0; y < side; ++y)
        raw[qsizetype(y) * rowBytes] = 0;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", qCompress(raw, 9).mid(4)); // qCompress prefixes the length
    appendChunk(png, "IEND", {});
    return png;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Whatever the path names, the logo is the file's image decoded at the drawn size, or the crest.
TEST(PlayDiagramPDFTeamLogo, BadPathsFallBackToTheCrestAndNothingIsDecodedAtFullSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ScopedCrest crest(solidImage({40, 40}, Qt::red), std::nullopt);
    const QString good = dir.filePath("logo.png");
    ASSERT_TRUE(solidImage({600, 300}, Qt::blue).save(good));
    const QString garbage = dir.filePath("garbage.png");
    ASSERT_TRUE(writeFile(garbage, "not an image at all"));
    const QString huge = dir.filePath("huge.png");
    ASSERT_TRUE(writeFile(huge, hugePng(20000)));
    NamedPipe pipe(dir.filePath("pipe.png"));
    ASSERT_TRUE(pipe.made());

    const QSize drawn(300, 216);
    struct Row {
        const char* name;
        QString path;
        bool crest;
    };
    const Row rows[] = {
        {"blank", "  \n", true},
        {"folder", dir.path(), true},
        {"fifo", dir.filePath("pipe.png"), true},
        {"missing", dir.filePath("missing.png"), true},
        {"not an image", garbage, true},
        {"image", good, false},
        {"image, padded path", "  " + good + "\n", false},
    };
    for (const Row& row : rows) {
        const auto logo = loadPDFTeamLogoImage(row.path, drawn);
        ASSERT_TRUE(logo.has_value()) << row.name;
        EXPECT_EQ(logo->pixelColor(0, 0), row.crest ? QColor(Qt::red) : QColor(Qt::blue))
            << row.name;
        if (!row.crest) {
            EXPECT_EQ(logo->size(), QSize(300, 150)) << row.name;
        }
    }
    EXPECT_FALSE(pipe.releasedAReader());

    const auto big = loadPDFTeamLogoImage(huge, drawn);
    ASSERT_TRUE(big.has_value());
    EXPECT_LE(big->width(), drawn.width());
    EXPECT_LE(big->height(), drawn.height());
}

TEST(PlayDiagramPDFTeamLogo, UnreadableFileFallsBackToTheCrest)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    QTemporaryDir dir;
    const ScopedCrest crest(solidImage({40, 40}, Qt::red), std::nullopt);
    const QString locked = dir.filePath("locked.png");
    ASSERT_TRUE(solidImage({10, 10}, Qt::blue).save(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    const auto logo = loadPDFTeamLogoImage(locked, {100, 100});
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->pixelColor(0, 0), QColor(Qt::red));
}

TEST(PlayDiagramPDFTeamLogo, CrestOrderAndNothingAtAll)
{
    {
        const ScopedCrest crest(std::nullopt, solidImage({1000, 1000}, Qt::green));
        const auto logo = loadPDFTeamLogoImage("", {216, 216});
        ASSERT_TRUE(logo.has_value());
        EXPECT_EQ(logo->pixelColor(0, 0), QColor(Qt::green));
        EXPECT_EQ(logo->size(), QSize(216, 216)); // the crest too is kept at the drawn size
    }
    const ScopedCrest none(std::nullopt, std::nullopt);
    EXPECT_FALSE(loadPDFTeamLogoImage("", {216, 216}).has_value());
    const PlayDiagramPDFTeamLogoView view{std::nullopt, 72};
    EXPECT_FALSE(view.isShown());
    EXPECT_EQ(view.size(), QSizeF(0, 0));
    EXPECT_EQ((PlayDiagramPDFTeamLogoView{solidImage({30, 10}, Qt::red), 48}.size()),
              QSizeF(144, 48));
}

TEST(PlayDiagramPDFText, WrapsAtLineBreaksAndStopsAtItsLineLimit)
{
    const QFont font = playbookPDFFont(12);
    const double line = playbookPDFLineHeight(font);
    struct Row {
        QString text;
        int maxLines;
        int lines;
    };
    const Row rows[] = {
        {"one", 0, 1},
        {"one\ntwo", 0, 2},
        {"one\r\ntwo\nthree", 0, 3},
        {"one\ntwo\nthree", 2, 2},
        {QString("word ").repeated(400), 2, 2},
        {"", 0, 0},
    };
    for (const Row& row : rows)
        EXPECT_NEAR((PlayDiagramPDFText{row.text, font, Qt::black, Qt::AlignLeft, row.maxLines}
                         .height(300)),
                    line * row.lines, 0.1 * row.lines + 0.01)
            << row.text.left(20).toStdString();
}
