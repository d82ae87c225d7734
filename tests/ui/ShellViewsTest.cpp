#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "support/QtPrinting.h"
#include "ui/BrandingViews.h"
#include "ui/FullscreenWorkspace.h"
#include "ui/KeyboardShortcutsPanel.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList rowTexts(QuillmereShortcutsSurface surface)
{
    QStringList texts;
    for (const auto& section : quillmereShortcutSections(surface))
        for (const auto& row : section.rows)
            texts << section.title + " | " + row.keys + " | " + row.action +
                         (row.note ? " | " + *row.note : QString());
    return texts;
}

bool hasPaint(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

QColor averageColour(const QImage& image)
{
    double r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 200)
                continue;
            r += c.red(), g += c.green(), b += c.blue(), ++n;
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

} // namespace

TEST(KeyboardShortcuts, EachSurfaceHasItsOwnTableBuiltOnce)
{
    const QStringList projection = rowTexts(QuillmereShortcutsSurface::projection);
    ASSERT_EQ(projection.size(), 8);
    EXPECT_EQ(projection[4],
              QStringLiteral("app.clips | G / H | production.shortcuts.clip.anterior.siguiente"));
    EXPECT_EQ(projection[5], QStringLiteral("app.clips | \u2191 \u2193 | "
                                            "production.shortcuts.clip.anterior.siguiente"));
    const QStringList production = rowTexts(QuillmereShortcutsSurface::production);
    ASSERT_EQ(production.size(), 10);
    EXPECT_EQ(production[5], QStringLiteral("production.shortcuts.portapapeles | Ctrl+C | "
                                            "production.shortcuts.copiar.clip.o.lista"));
    EXPECT_EQ(production[9], QStringLiteral("production.shortcuts.visor | Esc / Ctrl+W | "
                                            "production.shortcuts.cerrar.visor | "
                                            "production.shortcuts.pausa.con.visor.abierto"));
    const auto& preview = quillmereShortcutSections(QuillmereShortcutsSurface::preview);
    QStringList sectionTitles;
    for (const auto& section : preview)
        sectionTitles << section.title;
    EXPECT_EQ(sectionTitles, (QStringList{"app.reproduccion", "app.clips", "app.linea.de.tiempo",
                                          "production.shortcuts.general"}));
    EXPECT_EQ(rowTexts(QuillmereShortcutsSurface::preview).size(), 16);
    EXPECT_TRUE(rowTexts(QuillmereShortcutsSurface::preview)
                    .contains(QStringLiteral("app.clips | \u00d1 | "
                                             "production.shortcuts.editar.clip.portada.imagen")));
    // The same rows, with the same identities, every time.
    EXPECT_EQ(&quillmereShortcutSections(QuillmereShortcutsSurface::preview), &preview);
    EXPECT_EQ(quillmereShortcutSections(QuillmereShortcutsSurface::preview)[0].rows[0].id,
              preview[0].rows[0].id);
}

// Keys named in words are in the interface's language; the others are shown as written.
TEST(KeyboardShortcuts, PanelShowsKeysInTheInterfacesLanguage)
{
    const QList<std::pair<const char*, QStringList>> languages{
        {"spanish", {"Espacio / K", "Supr", "Arrastrar", "N / M"}},
        {"english", {"Space / K", "Delete", "Drag", "N / M"}}};
    for (const auto& [language, named] : languages) {
        UserDefaults::standard().setString(kLanguagePreferenceKey, language);
        QStringList projectionKeys;
        QuillmereKeyboardShortcutsPanel projection(QuillmereShortcutsSurface::projection);
        for (QLabel* label : projection.findChildren<QLabel*>("shortcutKeys"))
            projectionKeys << label->text();
        EXPECT_TRUE(projectionKeys.contains(named[0])) << projectionKeys.join(", ").toStdString();
        QuillmereKeyboardShortcutsPanel panel(QuillmereShortcutsSurface::preview);
        EXPECT_EQ(panel.width(), 340);
        EXPECT_EQ(panel.maximumHeight(), 520);
        QStringList keys;
        for (QLabel* label : panel.findChildren<QLabel*>("shortcutKeys"))
            keys << label->text();
        for (const QString& key : named)
            EXPECT_TRUE(keys.contains(key)) << language << " " << key.toStdString();
        EXPECT_EQ(panel.findChildren<QLabel*>("shortcutNote").size(), 1);
        EXPECT_EQ(panel.findChild<QLabel*>("shortcutsTitle")->text(),
                  QString::fromUtf8(*language == 's' ? "Atajos del visor" : "Viewer shortcuts"));
        // The panel is as tall as its list up to 520; a longer list scrolls inside it.
        panel.show();
        const int content = panel.widget()->sizeHint().height();
        EXPECT_EQ(panel.height(), std::min(content, 520)) << content;
        panel.setMaximumHeight(200);
        panel.resize(340, 200);
        QApplication::processEvents();
        EXPECT_GT(panel.verticalScrollBar()->maximum(), 0);
    }
    UserDefaults::standard().remove(kLanguagePreferenceKey);
}

TEST(KeyboardShortcuts, ButtonOnlyOpensThePopoverAndHearsItClose)
{
    QWidget window;
    window.resize(300, 200);
    auto* button = new QuillmereKeyboardShortcutsButton(
        QuillmereShortcutsSurface::production, QuillmereKeyboardShortcutsButton::Style::bordered,
        &window);
    QStringList changes;
    QObject::connect(button, &QuillmereKeyboardShortcutsButton::presentedChanged,
                     [&](bool on) { changes << (on ? "open" : "closed"); });
    window.show();
    EXPECT_FALSE(button->toolTip().isEmpty());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->isPresented());
    ASSERT_TRUE(button->popover());
    EXPECT_TRUE(button->popover()->findChild<QuillmereKeyboardShortcutsPanel*>());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->isPresented());
    button->popover()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !button->isPresented(); }, 1000));
    EXPECT_EQ(changes, (QStringList{"open", "closed"}));
}

TEST(BrandingViews, LogoViewsFallBackToTheDefaultAndThenToTheCourtSymbol)
{
    QuillmereCrestImages& images = quillmereCrestImages();
    const QuillmereCrestImages saved = images;
    QImage crest(40, 20, QImage::Format_ARGB32_Premultiplied);
    crest.fill(Qt::green);
    QuillmereTeamLogoView team(64);
    EXPECT_EQ(team.size(), QSize(64, 64));
    EXPECT_EQ(team.image()->size(), quillmereDrawnLogo().size());
    images.storedCrest = [&] { return std::optional<QImage>(crest); };
    EXPECT_EQ(team.image()->size(), crest.size());
    images.storedCrest = [] { return std::optional<QImage>(QImage()); }; // unreadable file
    EXPECT_EQ(team.image()->size(), quillmereDrawnLogo().size());
    images.defaultCrest = [] { return std::optional<QImage>(); };
    EXPECT_FALSE(team.image());

    // A wide image is fitted into the square and centred; no image draws the orange symbol.
    QImage frame(64, 64, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    {
        QPainter painter(&frame);
        paintQuillmereLogoImageFrame(painter, QRectF(0, 0, 64, 64), crest);
    }
    EXPECT_EQ(frame.pixelColor(32, 32), QColor(Qt::green));
    EXPECT_LT(frame.pixelColor(32, 8).alpha(), 60);
    frame.fill(Qt::transparent);
    {
        QPainter painter(&frame);
        paintQuillmereLogoImageFrame(painter, QRectF(0, 0, 64, 64), std::nullopt);
    }
    EXPECT_TRUE(hasPaint(frame));
    const QColor average = averageColour(frame);
    EXPECT_GT(average.red(), average.blue());
    images = saved;
}

// The product's own logo is drawn at the size shown, and looks as its full size scaled down
// does; a crest the view is given is shown as given.
TEST(BrandingViews, ALogoViewPaintsTheDrawnLogoAtItsOwnSizeAndAGivenCrestAsItIs)
{
    QuillmereCrestImages& images = quillmereCrestImages();
    const QuillmereCrestImages saved = images;
    const auto rendered = [](QWidget& view) {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    QuillmereTeamLogoView view(48);
    QImage scaled(48, 48, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    {
        QPainter painter(&scaled);
        paintQuillmereLogoImageFrame(painter, QRectF(0, 0, 48, 48), quillmereDrawnLogo());
    }
    const QImage drawn = rendered(view);
    int far = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const QColor a = drawn.pixelColor(x, y);
            const QColor b = scaled.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                    std::abs(a.blue() - b.blue()) + std::abs(a.alpha() - b.alpha()) >
                120)
                ++far;
        }
    }
    EXPECT_LT(far, 48 * 48 / 20) << "edges may differ, not the picture";

    QImage green(48, 48, QImage::Format_ARGB32_Premultiplied);
    green.fill(Qt::green);
    images.defaultCrest = [&] { return std::optional<QImage>(green); };
    EXPECT_EQ(rendered(view).pixelColor(24, 24), QColor(Qt::green));
    images = saved;
}

TEST(BrandingViews, BrandMarkShrinksItsNameBeforeTheLogo)
{
    QuillmereBrandMark mark(32, 20, 8, Qt::white);
    EXPECT_EQ(mark.accessibleName(), QStringLiteral("Quillmere"));
    mark.resize(mark.sizeHint());
    EXPECT_DOUBLE_EQ(mark.shownTitleSize(), 20);
    mark.resize(mark.sizeHint().width() - 20, mark.height());
    EXPECT_LT(mark.shownTitleSize(), 20);
    EXPECT_GE(mark.shownTitleSize(), 11);
    mark.resize(10, mark.height());
    EXPECT_DOUBLE_EQ(mark.shownTitleSize(), 11);
    EXPECT_EQ(mark.findChild<QuillmereLogoView*>()->size(), QSize(32, 32));
}

TEST(FullscreenWorkspace, ContentHangsFromTheTopOnBlack)
{
    auto* small = new QWidget;
    small->setFixedSize(200, 100);
    QuillmereFullscreenWorkspace workspace(small);
    workspace.resize(800, 600);
    workspace.show();
    EXPECT_EQ(small->geometry(), QRect(300, 0, 200, 100));
    QImage image(workspace.size(), QImage::Format_ARGB32);
    workspace.render(&image, {}, {}, QWidget::DrawWindowBackground);
    EXPECT_EQ(image.pixelColor(10, 590), QColor(Qt::black));

    auto* growing = new QWidget;
    QuillmereFullscreenWorkspace fill(growing);
    fill.resize(640, 480);
    fill.show();
    EXPECT_EQ(growing->geometry(), QRect(0, 0, 640, 480));
}

TEST(FullscreenWorkspace, HeaderIconLabelsShareOneSize)
{
    const QuillmereWorkspaceHeaderIconLabel narrow("questionmark.circle");
    const QuillmereWorkspaceHeaderIconLabel wide("square.stack.3d.up");
    EXPECT_EQ(narrow.sizeHint(), QSize(28, 28));
    EXPECT_EQ(narrow.size(), wide.size());
    EXPECT_EQ(narrow.size(), QSize(28, 28));
    EXPECT_EQ(&quillmereHeaderIconFont(), &quillmereHeaderIconFont());
    EXPECT_EQ(quillmereHeaderIconFont().pixelSize(), 18);
}
