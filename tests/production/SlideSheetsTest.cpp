// The title-card and still-image sheets driven as a user does, presented over the real store:
// a production file in a temporary folder holds the slide, a presenter binds the sheet to the
// item the way the production screen does, and Save writes the production file.

#include "model/JsonCoding.h"
#include "model/ProductionItemSlides.h"
#include "platform/Localization.h"
#include "platform/VideoBookmark.h"
#include "production/slides/ProductionStaticImageSlideSheet.h"
#include "production/slides/ProductionTitleCardCanvasView.h"
#include "production/slides/ProductionTitleCardSheet.h"
#include "production/slides/SlideSheetParts.h"
#include "production/slides/TitleCardImagePicker.h"
#include "production/slides/TitleCardProperties.h"
#include "state/RealStoreFixture.h"
#include "support/CoachView.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/WheelInput.h"
#include "ui/UnfocusedWheelGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

namespace {

// Answers the picker with a prepared file, or as cancelled.
class FakeImagePicker final : public TitleCardImagePicker {
public:
    void chooseTitleCardImage(
        QWidget*, std::function<void(const std::optional<QString>& path)> completion) override
    {
        ++calls;
        completion(answer);
    }
    std::optional<QString> answer;
    int calls = 0;
};

using LayerKind = ProductionTitleCardLayerKind;

class SlideSheets : public RealStoreTest {
protected:
    void SetUp() override
    {
        RealStoreTest::SetUp();
        ProductionItem card;
        card.id = QUuid::createUuid();
        card.kind = ProductionItemKind::titleCard;
        card.displayCategoryName = QStringLiteral("Ataque");
        card.position = 0;
        cardId = card.id;
        ProductionItem still;
        still.id = QUuid::createUuid();
        still.kind = ProductionItemKind::staticImage;
        still.position = 1;
        stillId = still.id;
        ProductionSnapshot production;
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Copa");
        list.createdAt = Date{1000.0};
        list.items = {card, still};
        production.manualLists = {list};
        QDir().mkpath(store->productionFolder());
        QFile file(productionPath(QStringLiteral("Copa.pr")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dumpJsonDocument(production.toJson()));
        file.close();
        makeState().openStandaloneProduction(QStringLiteral("Copa"));
        settle();
        ASSERT_TRUE(itemOf(cardId));
    }

    std::optional<ProductionItem> itemOf(const QUuid& id) const
    {
        for (const ProductionList& list : state->manualLists()) {
            for (const ProductionItem& item : list.items) {
                if (item.id == id)
                    return item;
            }
        }
        return std::nullopt;
    }

    // What the production screen does when a sheet saves: the item changed in its list, the
    // production written.
    void saveItem(const QUuid& id, const std::function<void(ProductionItem&)>& edit)
    {
        ProductionListList lists = state->manualLists();
        for (ProductionList& list : lists) {
            for (ProductionItem& item : list.items) {
                if (item.id == id)
                    edit(item);
            }
        }
        state->setManualLists(lists);
        state->refreshProductionLists();
        state->persistCurrentProductionSnapshot();
        settle();
    }

    std::optional<ProductionItem> savedItem(const QUuid& id)
    {
        const auto production = productionIn(QStringLiteral("Copa.pr"));
        if (!production)
            return std::nullopt;
        for (const ProductionList& list : production->manualLists) {
            for (const ProductionItem& item : list.items) {
                if (item.id == id)
                    return item;
            }
        }
        return std::nullopt;
    }

    // The presenter of the title-card sheet: the card and duration it edits, kept on Save.
    std::unique_ptr<ProductionTitleCardSheet> presentTitleCard()
    {
        const ProductionItem item = *itemOf(cardId);
        editedCard = resolvedTitleCardConfig(item);
        editedSeconds = item.staticDurationMs.value_or(3000) / 1000.0;
        auto sheet = std::make_unique<ProductionTitleCardSheet>(
            UiBinding<ProductionTitleCardConfig>::of(editedCard),
            UiBinding<double>::of(editedSeconds), item.titleCardConfig.has_value(),
            [this] {
                ++saves;
                saveItem(cardId, [this](ProductionItem& item) {
                    item.titleCardConfig = editedCard;
                    item.staticDurationMs = qint64(std::lround(editedSeconds * 1000));
                });
            },
            [this] { ++cancels; }, nullptr, picker);
        sheet->makeBookmark = [this](const QString& path) -> std::optional<QByteArray> {
            if (!bookmarksWork)
                return std::nullopt;
            return VideoBookmark::create(path);
        };
        sheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        return sheet;
    }

    QString writePicture(const QString& name, const QColor& colour) const
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QDir(root).filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QUuid cardId;
    QUuid stillId;
    ProductionTitleCardConfig editedCard;
    double editedSeconds = 3.0;
    int saves = 0;
    int cancels = 0;
    bool bookmarksWork = true;
    std::shared_ptr<FakeImagePicker> picker = std::make_shared<FakeImagePicker>();
};

QList<LayerKind> kindsOf(const ProductionTitleCardConfig& card)
{
    QList<LayerKind> kinds;
    for (const ProductionTitleCardLayer& layer : card.effectiveLayers())
        kinds.append(layer.kind);
    return kinds;
}

// Opening stores the card's layers (crest at the back, the title from the category); a text
// layer added, typed into, resized by percentage, moved back and saved reaches the file.
TEST_F(SlideSheets, TitleCardEditsReachTheProductionFile)
{
    auto sheet = presentTitleCard();
    ASSERT_TRUE(editedCard.layers);
    EXPECT_EQ(kindsOf(editedCard), (QList<LayerKind>{LayerKind::brandLogo, LayerKind::text}));
    EXPECT_EQ(editedCard.layers->at(1).text, QStringLiteral("Ataque"));
    EXPECT_TRUE(sheet->isCardSelected());
    EXPECT_EQ(sheet->chips().size(), 3);

    QTest::mouseClick(sheet->addTextButton(), Qt::LeftButton);
    ASSERT_EQ(editedCard.layers->size(), 3);
    const QUuid added = editedCard.layers->last().id;
    EXPECT_EQ(sheet->selectedLayerId(), added);
    EXPECT_EQ(sheet->chips().size(), 4);

    const TitleCardInspector::Controls& controls = sheet->inspector()->controls();
    ASSERT_TRUE(controls.text);
    controls.text->selectAll();
    QTest::keyClicks(controls.text, QStringLiteral("Salida de zona"));
    EXPECT_EQ(editedCard.layers->last().text, QStringLiteral("Salida de zona"));

    ASSERT_TRUE(sheet->inspector()->controls().width);
    sheet->inspector()->controls().width->setValue(50);
    EXPECT_DOUBLE_EQ(editedCard.layers->last().frame.width, 0.5);
    sheet->inspector()->controls().opacity->setValue(40);
    EXPECT_DOUBLE_EQ(editedCard.layers->last().opacity.value_or(1), 0.4);

    ASSERT_TRUE(sheet->inspector()->controls().sendBackward);
    QTest::mouseClick(sheet->inspector()->controls().sendBackward, Qt::LeftButton);
    EXPECT_EQ(editedCard.layers->at(1).id, added);

    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    EXPECT_EQ(saves, 1);
    const auto saved = savedItem(cardId);
    ASSERT_TRUE(saved && saved->titleCardConfig && saved->titleCardConfig->layers);
    const auto& layers = *saved->titleCardConfig->layers;
    ASSERT_EQ(layers.size(), 3);
    EXPECT_EQ(layers.at(1).id, added);
    EXPECT_EQ(layers.at(1).text, QStringLiteral("Salida de zona"));
    EXPECT_DOUBLE_EQ(layers.at(1).frame.width, 0.5);
    EXPECT_DOUBLE_EQ(layers.at(1).opacity.value_or(1), 0.4);
    EXPECT_TRUE(alerts.isEmpty());
}

// Scrolled with the wheel over its inspector, the title card editor changes no value that
// passes under the pointer, for the card and for each of its layers; focused, a control takes
// the wheel. The still image sheet's duration, in no pane, keeps its value too.
TEST_F(SlideSheets, AnUnfocusedWheelScrollsTheInspectorAndChangesNothing)
{
    installUnfocusedWheelGuard();
    auto sheet = presentTitleCard();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    auto* column = sheet->findChild<QScrollArea*>(QStringLiteral("titleCardInspectorColumn"));
    ASSERT_NE(column, nullptr);
    // Short, as a small screen leaves it, so that each inspector scrolls.
    column->setFixedHeight(220);
    const auto edited = [this] {
        return QVariant(QString::fromStdString(editedCard.toJson().dump()) +
                        QString::number(editedSeconds));
    };
    ASSERT_TRUE(editedCard.layers);
    QList<std::optional<QUuid>> selections{std::nullopt};
    for (const ProductionTitleCardLayer& layer : *editedCard.layers)
        selections.append(layer.id);
    for (const std::optional<QUuid>& layer : selections) {
        SCOPED_TRACE(layer ? layer->toString().toStdString() : "the card");
        sheet->selectLayer(layer);
        QCoreApplication::processEvents();
        ASSERT_GT(column->verticalScrollBar()->maximum(), 0) << "the inspector does not scroll";
        expectUnfocusedWheelChangesNothing([column] { return column->widget(); }, true, edited);
    }

    const QString path = writePicture(QStringLiteral("pizarra.png"), Qt::green);
    double seconds = 3.0;
    ProductionStaticImageSlideSheet still(
        QStringLiteral("pizarra.png"), QUrl::fromLocalFile(path), UiBinding<double>::of(seconds),
        [] {}, [] {});
    still.show();
    still.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&still));
    expectUnfocusedWheelChangesNothing(&still, false, [&seconds] { return QVariant(seconds); });
}

// Deleting layers down to the last text leaves Save disabled while no text shows; Return then
// saves nothing and Escape cancels.
// Chips of more layers than the sheet is wide scroll sideways, the bar under them telling so:
// every chip can be reached.
TEST_F(SlideSheets, TitleCardChipsPastTheSheetsWidthStayInReach)
{
    auto sheet = presentTitleCard();
    auto* strip = sheet->findChild<QScrollArea*>(QStringLiteral("titleCardChipStrip"));
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->horizontalScrollBar()->isVisible());
    for (int i = 0; i < 14; ++i)
        QTest::mouseClick(sheet->addTextButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(sheet->chips().size(), 17);
    EXPECT_TRUE(strip->horizontalScrollBar()->isVisible());
    const QStringList unreached = CoachView::unreachableContents(*sheet);
    EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u'\n').toStdString();
}

TEST_F(SlideSheets, TitleCardWithoutTextCannotBeSaved)
{
    const auto before = savedItem(cardId);
    ASSERT_TRUE(before);
    auto sheet = presentTitleCard();
    for (const ProductionTitleCardLayer& layer : *editedCard.layers) {
        if (layer.kind == LayerKind::text)
            sheet->selectLayer(layer.id);
    }
    ASSERT_TRUE(sheet->deleteButton()->isEnabled());
    QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(kindsOf(editedCard), QList<LayerKind>{LayerKind::brandLogo});
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    sheet->save();
    EXPECT_EQ(saves, 0);

    // Blank text counts as none.
    QTest::mouseClick(sheet->addTextButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    sheet->inspector()->controls().text->setPlainText(QStringLiteral("   "));
    EXPECT_FALSE(sheet->saveButton()->isEnabled());

    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(savedItem(cardId), before);
}

// A picked picture becomes a layer in front; a file whose bookmark cannot be made adds nothing
// and says so; a cancelled picker changes nothing.
TEST_F(SlideSheets, PickedPicturesBecomeLayersOrAreRefusedAloud)
{
    auto sheet = presentTitleCard();
    const qsizetype before = editedCard.layers->size();

    picker->answer = std::nullopt;
    QTest::mouseClick(sheet->addImageButton(), Qt::LeftButton);
    EXPECT_EQ(editedCard.layers->size(), before);

    picker->answer = writePicture(QStringLiteral("escudo.png"), Qt::red);
    bookmarksWork = false;
    QTest::mouseClick(sheet->addImageButton(), Qt::LeftButton);
    EXPECT_EQ(editedCard.layers->size(), before);
    auto* alert = sheet->findChild<QMessageBox*>(QStringLiteral("imageBookmarkFailedAlert"));
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->informativeText(), QStringLiteral("escudo.png"));
    alert->close();

    bookmarksWork = true;
    QTest::mouseClick(sheet->addImageButton(), Qt::LeftButton);
    ASSERT_EQ(editedCard.layers->size(), before + 1);
    const ProductionTitleCardLayer& picture = editedCard.layers->last();
    EXPECT_EQ(picture.kind, LayerKind::importedImage);
    EXPECT_EQ(picture.imageFilename, QStringLiteral("escudo.png"));
    EXPECT_TRUE(picture.imageBookmarkData);
    EXPECT_EQ(sheet->selectedLayerId(), picture.id);
    // The canvas reads the picture (off the main thread) and draws it, not the placeholder.
    ProductionTitleCardCanvasView* canvas = sheet->canvas();
    EXPECT_TRUE(QTest::qWaitFor([&] { return canvas->importedImages().contains(picture.id); }));
}

// Dragging a layer on the canvas moves it by the drag and writes its clamped frame back.
TEST_F(SlideSheets, DraggingALayerOnTheCanvasMovesIt)
{
    auto sheet = presentTitleCard();
    ProductionTitleCardCanvasView* canvas = sheet->canvas();
    ProductionTitleCardLayer text;
    for (const ProductionTitleCardLayer& layer : *editedCard.layers) {
        if (layer.kind == LayerKind::text)
            text = layer;
    }
    const QSizeF size(canvas->size());
    ASSERT_GT(size.width(), 0);
    const QPoint centre(int(size.width() * text.frame.centerX),
                        int(size.height() * text.frame.centerY));
    QTest::mousePress(canvas, Qt::LeftButton, {}, centre);
    QTest::mouseMove(canvas, centre + QPoint(-10, 0));
    QTest::mouseMove(canvas, centre + QPoint(-20, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, centre + QPoint(-20, 0));
    EXPECT_EQ(sheet->selectedLayerId(), text.id);
    const ProductionTitleCardLayer* moved = nullptr;
    for (const ProductionTitleCardLayer& layer : *editedCard.layers) {
        if (layer.id == text.id)
            moved = &layer;
    }
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->frame.centerX, text.frame.centerX - 20 / size.width(), 0.005);
    EXPECT_NEAR(moved->frame.centerY, text.frame.centerY, 1e-9);
}

// The sheet's section and layer names and the preset colours' names read in the interface
// language, and its numbers are written as that language writes them.
TEST_F(SlideSheets, TitleCardSheetSpeaksTheInterfaceLanguage)
{
    const struct {
        const char* language;
        const char* duration;
        const char* background;
        const char* crest;
        QStringList swatches;
    } rows[] = {{"english",
                 "3.0 s",
                 "Background",
                 "Team crest",
                 {"Black", "Dark gray", "Navy blue", "Dark red", "White", "Orange"}},
                {"spanish",
                 "3,0 s",
                 "Fondo",
                 "Escudo del equipo",
                 {"Negro", "Gris oscuro", "Azul marino", "Rojo oscuro", "Blanco", "Naranja"}}};
    UserDefaults& standard = UserDefaults::standard();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        standard.setString(kLanguagePreferenceKey, QString::fromLatin1(row.language));
        auto sheet = presentTitleCard();
        QStringList labels;
        for (QLabel* label : sheet->findChildren<QLabel*>())
            labels << label->text();
        EXPECT_TRUE(labels.contains(QString::fromUtf8(row.background)))
            << labels.join(" | ").toStdString();
        EXPECT_TRUE(labels.contains(QString::fromUtf8(row.duration)))
            << labels.join(" | ").toStdString();
        QStringList chips;
        for (SlideChipButton* chip : sheet->findChildren<SlideChipButton*>())
            chips << chip->label();
        EXPECT_TRUE(chips.contains(QString::fromUtf8(row.crest)))
            << chips.join(" | ").toStdString();
        QStringList swatchNames;
        for (SlideColorSwatch* swatch : sheet->findChildren<SlideColorSwatch*>()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(swatch);
            ASSERT_TRUE(accessible);
            swatchNames << accessible->text(QAccessible::Name);
        }
        EXPECT_EQ(swatchNames.mid(0, 6), row.swatches);
        sheet->close();
    }
    standard.remove(kLanguagePreferenceKey);
}

// The picture panel's message reads in the interface language.
TEST_F(SlideSheets, ThePicturePanelsMessageSpeaksTheInterfaceLanguage)
{
    const std::pair<QuillmereLanguagePreference, const char*> rows[] = {
        {QuillmereLanguagePreference::english, "Choose an image for the title card"},
        {QuillmereLanguagePreference::spanish, "Elige una imagen para la portada"}};
    for (const auto& [language, message] : rows) {
        SCOPED_TRACE(int(language));
        const ScopedInterfaceLanguage scoped(language);
        QWidget parent;
        DialogTitleCardImagePicker picker;
        picker.chooseTitleCardImage(&parent, [](const std::optional<QString>&) {});
        auto* panel = parent.findChild<QFileDialog*>(QStringLiteral("titleCardImagePanel"));
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->windowTitle(), QString::fromUtf8(message));
        QStringList labels;
        for (QLabel* label : panel->findChildren<QLabel*>())
            labels << label->text();
        EXPECT_TRUE(labels.contains(QString::fromUtf8(message)))
            << labels.join(" | ").toStdString();
        delete panel;
    }
}

TEST(TitleCardSheetSize, FollowsTheScreenWithMinimums)
{
    EXPECT_EQ(ProductionTitleCardSheet::sheetSize(std::nullopt), QSizeF(1203.2, 740));
    EXPECT_EQ(ProductionTitleCardSheet::sheetSize(QRectF(0, 0, 1000, 600)), QSizeF(1120, 740));
    EXPECT_EQ(ProductionTitleCardSheet::sheetSize(QRectF(0, 0, 2000, 1000)), QSizeF(1880, 900));
}

// The still-image sheet: the picture previewed, the duration written into the presenter's value,
// Save keeping it in the production file.
TEST_F(SlideSheets, StillImageSheetSetsTheDuration)
{
    const QString path = writePicture(QStringLiteral("pizarra.png"), Qt::green);
    double seconds = 3.0;
    int stillSaves = 0;
    ProductionStaticImageSlideSheet sheet(
        QStringLiteral("pizarra.png"), QUrl::fromLocalFile(path), UiBinding<double>::of(seconds),
        [&] {
            ++stillSaves;
            saveItem(stillId, [&](ProductionItem& item) {
                item.staticImageURL = QUrl::fromLocalFile(path);
                item.staticDurationMs = qint64(std::lround(seconds * 1000));
            });
        },
        [] {});
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.preview()->isVisible(); }));
    EXPECT_LE(sheet.preview()->pixmap().height(),
              ProductionStaticImageSlideSheet::previewMaxHeight);

    QSlider* slider = sheet.durationRow()->slider();
    slider->setValue(slider->maximum());
    EXPECT_DOUBLE_EQ(seconds, 30.0);
    slider->setValue(slider->minimum());
    EXPECT_DOUBLE_EQ(seconds, 1.0);
    slider->setValue(slider->minimum() + (slider->maximum() - slider->minimum()) / 2);
    const double chosen = seconds;
    QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
    EXPECT_EQ(stillSaves, 1);
    const auto saved = savedItem(stillId);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->staticDurationMs, qint64(std::lround(chosen * 1000)));
}

// A picture that cannot be read only leaves the preview out.
TEST_F(SlideSheets, StillImageSheetWithoutAPictureShowsNoPreview)
{
    double seconds = 3.0;
    ProductionStaticImageSlideSheet sheet(
        QStringLiteral("perdida.heic"), QUrl::fromLocalFile(root + QStringLiteral("/perdida.heic")),
        UiBinding<double>::of(seconds), [] {}, [] {});
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QTest::qWait(50);
    EXPECT_FALSE(sheet.preview()->isVisible());
    EXPECT_TRUE(sheet.saveButton()->isEnabled());
}

} // namespace
