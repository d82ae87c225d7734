#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"
#include "ui/BrandingViews.h"
#include "ui/KeyEventInfo.h"
#include "ui/NameOrdering.h"
#include "ui/QuillmereStyle.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"
#include "ui/UiTintedButton.h"
#include "ui/UiWidgets.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

TEST(KeyEventInfo, GivesTheOriginalKeyCodeOfTheSamePhysicalKey)
{
    struct Row {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        std::optional<int> code;
        const char* characters;
    };
    const Row rows[] = {
        {Qt::Key_A, Qt::NoModifier, "a", 0x00, "a"},
        {Qt::Key_A, Qt::ShiftModifier, "A", 0x00, "A"},
        {Qt::Key_C, Qt::ControlModifier, "\x03", 0x08, "c"},
        {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, "\x16", 0x09, "V"},
        {Qt::Key_G, Qt::NoModifier, "g", 0x05, "g"},
        {Qt::Key_H, Qt::NoModifier, "h", 0x04, "h"},
        {Qt::Key_1, Qt::NoModifier, "1", 0x12, "1"},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", 0x12, "!"},
        {Qt::Key_Question, Qt::ShiftModifier, "?", 0x2C, "?"},
        {Qt::Key_Space, Qt::NoModifier, " ", 0x31, " "},
        {Qt::Key_Return, Qt::NoModifier, "\r", 0x24, "\r"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", 0x4C, "\x03"},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", 0x35, "\x1b"},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", 0x33, "\x7f"},
        {Qt::Key_Delete, Qt::NoModifier, "", 0x75, "\xef\x9c\xa8"},
        {Qt::Key_Left, Qt::NoModifier, "", 0x7B, "\xef\x9c\x82"},
        {Qt::Key_Right, Qt::NoModifier, "", 0x7C, "\xef\x9c\x83"},
        {Qt::Key_Down, Qt::NoModifier, "", 0x7D, "\xef\x9c\x81"},
        {Qt::Key_Up, Qt::NoModifier, "", 0x7E, "\xef\x9c\x80"},
        {Qt::Key_1, Qt::KeypadModifier, "1", 0x53, "1"},
        {Qt::Key_Ntilde, Qt::NoModifier, "ñ", 0x29, "ñ"},
        {Qt::Key_Ntilde, Qt::ShiftModifier, "Ñ", 0x29, "Ñ"},
        // A layout that reports no key value for the letter is known by its text.
        {Qt::Key_unknown, Qt::NoModifier, "ñ", 0x29, "ñ"},
        {Qt::Key_F1, Qt::NoModifier, "", 0x7A, "\xef\x9c\x84"},
        {Qt::Key_Shift, Qt::ShiftModifier, "", std::nullopt, ""},
    };
    for (const Row& row : rows) {
        const QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers,
                              QString::fromUtf8(row.text));
        const KeyEventInfo info = keyEventInfo(event);
        EXPECT_EQ(info.keyCode, row.code) << std::hex << row.key;
        EXPECT_EQ(info.charactersIgnoringModifiers, QString::fromUtf8(row.characters))
            << std::hex << row.key;
        EXPECT_FALSE(info.isARepeat);
    }
    const QKeyEvent repeated(QEvent::KeyPress, Qt::Key_J, Qt::AltModifier | Qt::MetaModifier, "j",
                             true);
    const KeyEventInfo info = keyEventInfo(repeated);
    EXPECT_TRUE(info.isARepeat);
    EXPECT_TRUE(info.option);
    EXPECT_TRUE(info.control);
    EXPECT_FALSE(info.command);
    EXPECT_TRUE(isKey(info, PlatformKeyCode::j));
}

TEST(KeyEventInfo, KnowsWhenATextFieldHasTheFocus)
{
    QWidget window;
    auto* line = new QLineEdit(&window);
    auto* text = new QTextEdit(&window);
    auto* spin = new QSpinBox(&window);
    auto* button = new QPushButton(&window);
    EXPECT_TRUE(isTextInputFocused(line));
    EXPECT_TRUE(isTextInputFocused(text));
    EXPECT_TRUE(isTextInputFocused(spin));
    EXPECT_FALSE(isTextInputFocused(button));
    EXPECT_FALSE(isTextInputFocused(nullptr));
}

TEST(NameOrdering, OrdersNamesAsPeopleReadThem)
{
    UserDefaults::standard().setString(kLanguagePreferenceKey, "spanish");
    QStringList names = {"partido 10", "Partido 2", "ataque", "Árbitro", "Zona", "partido 1"};
    std::sort(names.begin(), names.end(), localizedStandardLessThan);
    EXPECT_EQ(names,
              (QStringList{"Árbitro", "ataque", "partido 1", "Partido 2", "partido 10", "Zona"}));
    EXPECT_EQ(localizedStandardCompare("Foo", "foo"), 0);
    UserDefaults::standard().remove(kLanguagePreferenceKey);
}

TEST(NameOrdering, FoldedSearchIgnoresCaseAndAccents)
{
    const std::tuple<const char*, const char*, bool> rows[] = {
        {"Jugadas", "ju", true},      {"Ajuste", "JU", true},         {"Canción", "cancion", true},
        {"CANCION", "canción", true}, {"Pick & roll", "k & r", true}, {"Defensa", "ataque", false},
        {"anything", "", true},
    };
    for (const auto& [text, query, expected] : rows)
        EXPECT_EQ(foldedContains(QString::fromUtf8(text), QString::fromUtf8(query)), expected)
            << text << " / " << query;
}

TEST(UiStyle, TextStylesGrowFromCaptionToLargeTitle)
{
    const UiTextStyle order[] = {
        UiTextStyle::caption, UiTextStyle::subheadline, UiTextStyle::body,      UiTextStyle::title3,
        UiTextStyle::title2,  UiTextStyle::title,       UiTextStyle::largeTitle};
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(uiTextStylePixelSize(order[i - 1]), uiTextStylePixelSize(order[i]));
    EXPECT_EQ(uiFont(UiTextStyle::headline).weight(), QFont::DemiBold);
    EXPECT_EQ(uiFont(UiTextStyle::body).pixelSize(), 13);
    EXPECT_EQ(uiColor(UiColor::secondary).alphaF() < 1.0, true);
    EXPECT_EQ(uiColorWithOpacity(QColor(255, 0, 0, 128), 0.5).alpha(), 64);
}

// Every symbol the table names has an icon in the theme, and the drawn ones paint.
// Cards fill their rounded shape as rectangles and four quarter discs: over any background,
// opaque or translucent, every pixel comes out as the one antialiased path gave it.
TEST(UiStyle, ARoundedFillInPiecesIsTheRoundedPath)
{
    struct Case {
        QRect rect;
        int radius;
        QColor color;
    };
    const Case cases[] = {
        {{0, 0, 440, 62}, 12, QColor(0, 0, 0, 178)},
        {{3, 5, 200, 40}, 10, QColor(230, 230, 230)},
        {{1, 1, 30, 16}, 14, QColor(40, 90, 200, 128)}, // radius larger than half the height
        {{0, 0, 50, 50}, 0, QColor(255, 0, 0, 200)},
    };
    for (const Case& c : cases) {
        const auto draw = [&](bool inPieces) {
            QImage image(c.rect.right() + 4, c.rect.bottom() + 4, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(120, 200, 80));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            if (inPieces) {
                uiFillRoundedRect(painter, c.rect, c.radius, c.color);
            } else {
                QPainterPath shape;
                const double r = std::min({double(c.radius), c.rect.width() / 2.0,
                                           c.rect.height() / 2.0});
                shape.addRoundedRect(QRectF(c.rect), r, r);
                painter.fillPath(shape, c.color);
            }
            return image;
        };
        const QImage pieces = draw(true);
        const QImage path = draw(false);
        int worst = 0;
        for (int y = 0; y < pieces.height(); ++y) {
            for (int x = 0; x < pieces.width(); ++x) {
                const QColor a = pieces.pixelColor(x, y);
                const QColor b = path.pixelColor(x, y);
                worst = std::max({worst, std::abs(a.red() - b.red()),
                                  std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
            }
        }
        EXPECT_LE(worst, 2) << c.rect.width() << "x" << c.rect.height() << " radius " << c.radius;
    }
}

TEST(UiSymbols, EverySymbolOfTheTableShows)
{
    const char* symbols[] = {"magnifyingglass",
                             "xmark.circle.fill",
                             "checkmark.circle.fill",
                             "circle",
                             "chevron.right",
                             "ellipsis.circle",
                             "pencil",
                             "character.cursor.ibeam",
                             "plus.square.on.square",
                             "trash",
                             "exclamationmark.triangle",
                             "film.stack",
                             "list.bullet.rectangle",
                             "video.badge.plus",
                             "folder",
                             "link.circle",
                             "folder.badge.plus",
                             "square.stack.3d.up",
                             "doc.text",
                             "square.and.arrow.down",
                             "doc.richtext",
                             "questionmark.circle",
                             "sportscourt.fill",
                             "gearshape"};
    for (const char* symbol : symbols) {
        EXPECT_FALSE(uiSymbolIconName(symbol).isEmpty()) << symbol;
        EXPECT_TRUE(uiHasSymbol(symbol)) << symbol;
        const QPixmap pixmap = uiSymbolPixmap(symbol, 20, Qt::red);
        const QImage image = pixmap.toImage();
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(painted) << symbol;
    }
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("breeze"));
    EXPECT_FALSE(uiHasSymbol("no.such.symbol"));
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    EXPECT_FALSE(uiPaintSymbol(painter, QRectF(0, 0, 10, 10), "no.such.symbol", Qt::red));
}

// The home's first frame shows the gear: it is drawn, two sliders on a grid of 16, one knob
// filled and one open.
TEST(UiSymbols, TheGearIsTwoSlidersWithAFilledAndAnOpenKnob)
{
    const QImage image = uiSymbolPixmap(QStringLiteral("gearshape"), 32, Qt::black).toImage();
    const auto painted = [&](double x, double y) {
        return qAlpha(image.pixel(int(x * 2), int(y * 2))) > 128;
    };
    EXPECT_TRUE(painted(3, 4.5));    // the upper slider's bar
    EXPECT_TRUE(painted(10, 3.5));   // its filled knob
    EXPECT_TRUE(painted(13, 11.5));  // the lower slider's bar
    EXPECT_TRUE(painted(3.4, 11.5)); // its ring
    EXPECT_FALSE(painted(5, 11.5));  // and the hole in it
    EXPECT_FALSE(painted(8, 8));     // nothing between them
}

// The share of a symbol's bounding box that it inks; -1 when it inks nothing.
double inkShareOfBoundingBox(const QString& symbol, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    uiPaintSymbol(painter, QRectF(0, 0, side, side), symbol, Qt::black);
    painter.end();
    const auto inked = [&](int x, int y) { return qAlpha(image.pixel(x, y)) >= 128; };
    QRect box;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (inked(x, y))
                box |= QRect(x, y, 1, 1);
    if (box.isEmpty())
        return -1;
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ink += inked(x, y) ? 1 : 0;
    return double(ink) / (box.width() * box.height());
}

// A one-colour symbol keeps its shape at every size: the theme's larger drawings are coloured
// pictures (a video's sheet, a folder) that a tint would fill into a block, so at a large size the
// symbol inks about the same share of its box as at a toolbar's size. Drawn shapes too.
TEST(UiSymbols, ASymbolInksAboutTheSameShareOfItsBoxAtEverySize)
{
    const QStringList symbols = {"film",  "film.stack", "folder",  "doc.text",
                                 "photo", "house",      "shield",  "rectangle.on.rectangle.fill",
                                 "trash", "gearshape",  "basketball"};
    for (const QString& symbol : symbols) {
        const double small = inkShareOfBoundingBox(symbol, 22);
        ASSERT_GT(small, 0) << symbol.toStdString();
        EXPECT_LT(small, 0.85) << symbol.toStdString();
        for (const int side : {36, 48, 64, 96, 128}) {
            const double large = inkShareOfBoundingBox(symbol, side);
            EXPECT_NEAR(large, small, 0.15) << symbol.toStdString() << " at " << side;
        }
    }
}

// A worker draws the logo for the home's first frame while the main thread may draw it too.
TEST(Branding, TheLogoDrawnOnSeveralThreadsAtOnceIsOneImage)
{
    std::vector<std::future<QImage>> drawings;
    for (int i = 0; i < 4; ++i)
        drawings.push_back(std::async(std::launch::async, [i] {
            return i % 2 ? quillmereDrawnLogo() : quillmereDrawnLogo(48);
        }));
    const QImage full = quillmereDrawnLogo();
    const QImage small = quillmereDrawnLogo(48);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(drawings[i].get(), i % 2 ? full : small) << i;
    EXPECT_EQ(full.size(), QSize(kQuillmereLogoSide, kQuillmereLogoSide));
}

// Fusion reads the menu bar's extension arrows from PNG files, which opens every image plugin;
// they are drawn instead, and the menu bar's extension button shows the drawn ones.
TEST(UiStyle, TheMenuBarsExtensionArrowsAreDrawn)
{
    const std::unique_ptr<QStyle> style(makeQuillmereStyle());
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const auto picture = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    for (const auto which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QImage drawn = picture(style->standardIcon(which));
        ASSERT_FALSE(drawn.isNull());
        EXPECT_NE(drawn, picture(fusion->standardIcon(which))) << which;
        int painted = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                painted += qAlpha(drawn.pixel(x, y)) > 0 ? 1 : 0;
        EXPECT_GT(painted, 10) << which;
    }
    // A menu bar takes its extension icon from the application's style as it is made.
    const QString previous = QApplication::style()->name();
    QApplication::setStyle(makeQuillmereStyle());
    QImage shown;
    {
        QMenuBar bar;
        if (const auto* extension =
                bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button")))
            shown = picture(extension->icon());
    }
    QApplication::setStyle(previous);
    EXPECT_EQ(shown, picture(style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)));
    // The others are still Fusion's.
    EXPECT_EQ(picture(style->standardIcon(QStyle::SP_DialogOkButton)),
              picture(fusion->standardIcon(QStyle::SP_DialogOkButton)));
}

TEST(UiText, KeysAreLookedUpAndOtherTextsShownAsGiven)
{
    UserDefaults::standard().setString(kLanguagePreferenceKey, "english");
    EXPECT_EQ(localizedIfKey("app.cancelar"), QStringLiteral("Cancel"));
    EXPECT_EQ(localizedIfKey("app.cancelar now"), QStringLiteral("app.cancelar now"));
    EXPECT_EQ(localizedIfKey("Partido 1.ay"), QStringLiteral("Partido 1.ay"));
    EXPECT_EQ(localizedIfKey("app.no.such.key"), QStringLiteral("app.no.such.key"));
    UserDefaults::standard().remove(kLanguagePreferenceKey);
}

// The symbols the views name beyond the first table: each shows in the colour it is given, and a
// sheet of them is written beside the test cache for a person to look at (ui-symbols.png).
TEST(UiSymbols, TheTransportPanelAndToolSymbolsShow)
{
    const QStringList symbols = {"info.circle",
                                 "list.bullet",
                                 "ipad.and.arrow.forward",
                                 "pencil.circle",
                                 "pencil.circle.fill",
                                 "square.grid.3x3",
                                 "square.grid.3x3.fill",
                                 "backward.end.fill",
                                 "backward.fill",
                                 "forward.fill",
                                 "forward.end.fill",
                                 "speaker.slash.fill",
                                 "speaker.wave.2.fill",
                                 "timeline.selection",
                                 "line.3.horizontal.decrease.circle",
                                 "tag",
                                 "hand.point.up.left",
                                 "pencil.line",
                                 "person.circle",
                                 "arrow.up.right",
                                 "line.diagonal.arrow",
                                 "line.horizontal.3.decrease",
                                 "waveform.path",
                                 "arrow.left.arrow.right",
                                 "square.on.circle",
                                 "text.alignleft"};
    const int side = 32;
    QImage sheet(side * 2 * int(symbols.size()), side * 2, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (qsizetype i = 0; i < symbols.size(); ++i) {
        const QString& symbol = symbols[i];
        EXPECT_TRUE(uiHasSymbol(symbol)) << symbol.toStdString();
        const QImage image = uiSymbolPixmap(symbol, side, Qt::blue).toImage();
        int painted = 0;
        bool onlyBlue = true;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) > 0) {
                    ++painted;
                    onlyBlue = onlyBlue && qRed(pixel) == 0 && qGreen(pixel) == 0;
                }
            }
        EXPECT_GT(painted, side) << symbol.toStdString();
        EXPECT_TRUE(onlyBlue) << symbol.toStdString();
        EXPECT_TRUE(uiPaintSymbol(painter, QRectF(i * side * 2 + side / 2, side / 2, side, side),
                                  symbol, Qt::black));
    }
    painter.end();
    QDir().mkpath(TestEnvironment::testCacheFolder());
    EXPECT_TRUE(sheet.save(QDir(TestEnvironment::testCacheFolder()).filePath("ui-symbols.png")));
}

TEST(UiButtonLooks, ADisabledDestructiveButtonLosesItsRed)
{
    QPushButton button("Delete");
    applyButtonLook(&button, UiButtonLook::borderedDestructive);
    const QPalette palette = button.palette();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::ButtonText), uiSystemRed());
    EXPECT_NE(palette.color(QPalette::Disabled, QPalette::ButtonText), uiSystemRed());
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ButtonText),
              QPalette().color(QPalette::Disabled, QPalette::ButtonText));
}

// Prominent buttons are drawn by the application's style (here, where the tests' style is
// Fusion, by one of its kind), filled with their tint; a button given another look afterwards
// loses the fill and the white text with it.
TEST(UiButtonLooks, AProminentButtonIsFilledWithItsTintUntilGivenAnotherLook)
{
    ASSERT_FALSE(isQuillmereStyle(QApplication::style()));
    const QColor accent = uiColor(UiColor::accent, QPalette());
    struct Row {
        const char* name;
        std::function<void(QPushButton*)> apply;
        std::optional<QColor> fill;
    };
    const std::vector<Row> rows{
        {"prominent", [](QPushButton* b) { applyButtonLook(b, UiButtonLook::prominent); }, accent},
        {"destructive",
         [](QPushButton* b) { applyButtonLook(b, UiButtonLook::prominentDestructive); },
         uiSystemRed()},
        {"tinted", [](QPushButton* b) { applyTintedProminentLook(b, uiSystemGreen()); },
         uiSystemGreen()},
        {"bordered after prominent",
         [](QPushButton* b) {
             applyButtonLook(b, UiButtonLook::prominent);
             applyButtonLook(b, UiButtonLook::bordered);
         },
         std::nullopt},
    };
    for (const Row& row : rows) {
        QWidget holder;
        holder.setAutoFillBackground(true);
        auto* button = new QPushButton(QStringLiteral("Open"), &holder);
        row.apply(button);
        EXPECT_EQ(uiProminentFill(button), row.fill) << row.name;
        const QSize hint = button->sizeHint();
        button->setGeometry(0, 0, hint.width(), hint.height());
        const auto middleOfPadding = [&] {
            return holder.grab(button->geometry()).toImage().pixelColor(6, hint.height() / 2);
        };
        if (!row.fill) {
            EXPECT_NE(button->palette().color(QPalette::ButtonText), QColor(Qt::white)) << row.name;
            EXPECT_NE(middleOfPadding().rgb(), accent.rgb()) << row.name;
            continue;
        }
        EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(Qt::white)) << row.name;
        const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        EXPECT_EQ(hint.width(), text.width() + 34) << row.name;
        EXPECT_EQ(middleOfPadding().rgb(), row.fill->rgb()) << row.name;
        button->setDown(true);
        EXPECT_EQ(middleOfPadding().rgb(), row.fill->darker(120).rgb()) << row.name;
        button->setDown(false);
        button->setEnabled(false);
        const QColor disabled = middleOfPadding();
        EXPECT_GT(disabled.lightness(), row.fill->lightness()) << row.name;
    }
}
