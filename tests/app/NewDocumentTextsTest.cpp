// The names and texts the program gives to what it makes in a document (a layer, a text box, a
// copy, a block, a section, a list, a category...) are written in the interface's language: the
// Spanish program keeps the Spanish ones, the English program writes English ones. Each row
// makes its text through the part of the program that makes it, over the real store in a
// temporary folder. Texts already stored stay as they were.

#include "buttonpanel/SystemPlayLibrary.h"
#include "diagram/editor/PlayDiagramEditorState.h"
#include "diagram/mode/DiagramModeOperations.h"
#include "diagram/mode/PlaybookPackageService.h"
#include "marking/MarkingViewModel.h"
#include "model/ButtonLayoutSnapshot.h"
#include "model/JsonCoding.h"
#include "model/ProductionItemSlides.h"
#include "playbook/PlaybookOutlineEditor.h"
#include "production/court/ProductionCourtPistaController.h"
#include "production/slides/ProductionTitleCardSheet.h"
#include "state/ProductionListEditor.h"
#include "state/RealStoreFixture.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Language = QuillmereLanguagePreference;

class NewDocumentTexts : public RealStoreTest {
protected:
    // The text of the layer a click on «Add text» adds to the card, which keeps it.
    static QString addedTextLayer(ProductionTitleCardConfig& card)
    {
        double seconds = 3;
        ProductionTitleCardSheet sheet(
            UiBinding<ProductionTitleCardConfig>::of(card), UiBinding<double>::of(seconds), true,
            [] {}, [] {});
        sheet.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        QTest::mouseClick(sheet.addTextButton(), Qt::LeftButton);
        const std::optional<ProductionTitleCardLayer> added = sheet.selectedLayer();
        sheet.dismiss();
        return added ? added->text.value_or(QString()) : QString();
    }

    static ProductionTitleCardConfig titleCard(const QString& title)
    {
        ProductionItem item;
        item.kind = ProductionItemKind::titleCard;
        item.titleOverride = title;
        return resolvedTitleCardConfig(item);
    }

    // A play of one empty step, with the text tool placing a box on it.
    static QString placedTextBox()
    {
        Play play;
        play.id = QUuid::createUuid();
        play.steps = {PlayStep::makeEmpty()};
        PlayDiagramEditorBindings bindings;
        bindings.play = {[&play] { return play; }, [&play](Play value) { play = value; }};
        PlayDiagramEditorState editor(bindings);
        editor.tool = PlayDiagramTool::text;
        editor.placeTextAnnotation(QPointF(0.4, 0.4));
        return play.steps.first().texts.isEmpty() ? QString()
                                                  : play.steps.first().texts.last().text;
    }

    // The name of the second block added to an empty playbook's outline.
    static QString secondBlock()
    {
        PlaybookDocument document = PlaybookDocument::create(QStringLiteral("Rival"));
        PlaybookOutlineInputs inputs;
        inputs.document = UiBinding<PlaybookDocument>::of(document);
        inputs.libraryPlays = [] { return QList<Play>(); };
        PlaybookOutlineEditor editor(std::move(inputs));
        editor.addBlock();
        editor.addBlock();
        const QList<PlaybookExportChapter>& chapters = document.exportOutline.chapters;
        return chapters.size() == 2 ? chapters[1].name : QString();
    }

    // The section a system filed in a rival playbook is referenced from.
    QString rivalSection()
    {
        const PlaybookDocument rival = PlaybookDocument::create(QStringLiteral("Rival"));
        store->savePlaybook(rival);
        if (!addPlayToRivalPlaybook(*store, rival.id, QUuid::createUuid(), QStringLiteral("Zona")))
            return {};
        const auto saved = store->loadPlaybookDocument(rival.id);
        if (!saved || saved->exportOutline.chapters.isEmpty() ||
            saved->exportOutline.chapters.first().sections.isEmpty())
            return {};
        return saved->exportOutline.chapters.first().sections.first().name;
    }

    std::optional<ProductionList> manualList(const std::optional<QUuid>& id) const
    {
        for (const ProductionList& list : state->manualLists()) {
            if (id && list.id == *id)
                return list;
        }
        return std::nullopt;
    }

    QString unnamedManualList()
    {
        makeState();
        const auto list = manualList(state->listEditor().createManualList(QStringLiteral(" "), {}));
        return list ? list->name : QString();
    }

    QString copiedList()
    {
        makeState();
        const auto source = state->listEditor().createManualList(QStringLiteral("Ataques"), {});
        const auto copy = source ? manualList(state->listEditor().duplicateProductionList(*source))
                                 : std::nullopt;
        return copy ? copy->name : QString();
    }

    QString titleCardCategory()
    {
        makeState();
        const auto list = state->listEditor().createManualList(QStringLiteral("Charla"), {});
        if (!list)
            return {};
        const auto id =
            state->listEditor().appendTitleCard(*list, titleCard("Bienvenida"), 3000, std::nullopt);
        const auto withCard = manualList(list);
        for (const ProductionItem& item : withCard ? withCard->items : QList<ProductionItem>()) {
            if (id && item.id == *id)
                return item.displayCategoryName.value_or(QString());
        }
        return {};
    }

    QString listFromTheCourt()
    {
        ProductionCourtPistaController controller(makeState());
        controller.beginNewListFromPista();
        return controller.newListName();
    }

    // The category a mark's unknown id gets when the store rebuilds its categories.
    QString rebuiltCategory()
    {
        makeState();
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.categoryId = QUuid::fromString(QStringLiteral("abcdef01-2345-6789-abcd-ef0123456789"));
        state->rebuildTaxonomyFromMarks({mark});
        for (const Category& category : state->categories()) {
            if (category.id == mark.categoryId)
                return category.name;
        }
        return {};
    }

    // Two marked actions exported from the marking screen's list.
    static QString exportedActionsList()
    {
        MarkingViewModel model;
        model.setActions({QStringLiteral("00:01 – Rebote"), QStringLiteral("00:03 – Rebote")});
        for (qsizetype i = 0; i < 2; ++i)
            model.metadataForAction(i);
        const QList<Category> categories = {
            Category{QUuid::createUuid(), QStringLiteral("Rebote"), QStringLiteral("#FF0000")}};
        const auto payload =
            model.makeAnalysisExportPayload({}, QUuid::createUuid(), categories, {}, {0, 1});
        return payload ? payload->list.name : QString();
    }

    // The panels the program's first start leaves in the store, as its «Saved» list shows them.
    QStringList firstStartPanels()
    {
        for (const QString& name : store->listButtonLayouts())
            store->deleteButtonLayout(name);
        return startedPanels();
    }

    // The panels after a start of the program over what the store holds.
    QStringList startedPanels()
    {
        store->installDefaultButtonLayoutTemplate(
            [](const QString& key) { return localizedAppString(key); });
        return store->listButtonLayouts();
    }

    // The built-in panel's last button, as the program installs the panel at its first start.
    QString builtInPanelsFoul()
    {
        const QStringList panels = firstStartPanels();
        QFile file(store->buttonLayoutFileURL(panels.value(0)));
        if (panels.size() != 1 || !file.open(QIODevice::ReadOnly))
            return {};
        const auto panel = ButtonLayoutSnapshot::fromJson(parseJsonDocument(file.readAll()));
        return panel.buttons.isEmpty() ? QString() : panel.buttons.last().title;
    }
};

PlaybookDocument playbookWithPlays(const QString& name, const QStringList& plays)
{
    PlaybookDocument document = PlaybookDocument::create(name);
    for (const QString& playName : plays) {
        Play play;
        play.id = QUuid::createUuid();
        play.name = playName;
        document.plays.append(play);
    }
    return document;
}

} // namespace

TEST_F(NewDocumentTexts, AreWrittenInTheInterfacesLanguage)
{
    const struct {
        const char* what;
        const char* spanish;
        const char* english;
        std::function<QString()> make;
    } rows[] = {
        {"a title card's text layer added by «Add text»", "Nuevo texto", "New text",
         [this] {
             ProductionTitleCardConfig card = titleCard(QStringLiteral("Charla"));
             return addedTextLayer(card);
         }},
        {"a diagram's new text box", "Texto", "Text", [this] { return placedTextBox(); }},
        {"a copy of a play", "Cuernos copia", "Cuernos copy",
         [this] {
             return DiagramModeOperations::duplicatePlayName(
                 QStringLiteral("Cuernos"), playbookWithPlays("Biblioteca", {"Cuernos"}));
         }},
        {"a copy of a play without a name", "Jugada copia", "Play copy",
         [this] {
             return DiagramModeOperations::duplicatePlayName(QStringLiteral("  "),
                                                             playbookWithPlays("Biblioteca", {}));
         }},
        {"an imported play kept beside the library's", "Zona (importada)", "Zona (imported)",
         [this] {
             return PlaybookPackageService::importedCopyName(
                 QStringLiteral("Zona"), playbookWithPlays("Biblioteca", {"Zona"}));
         }},
        {"an imported playbook without a name", "Playbook importado", "Imported playbook",
         [this] {
             return PlaybookPackageService(*store).importedPlaybookName(QStringLiteral(" "));
         }},
        {"a system without a name", "Sistema", "System",
         [this] {
             return uniquePlayName(QStringLiteral(" "), {}, {},
                                   playbookWithPlays("Biblioteca", {}));
         }},
        {"the section of a system filed in a rival playbook", "Sección 1", "Section 1",
         [this] { return rivalSection(); }},
        {"a playbook's second block", "Bloque 2", "Block 2", [this] { return secondBlock(); }},
        {"a manual list without a name", "Lista manual 1", "Manual list 1",
         [this] { return unnamedManualList(); }},
        {"a copy of a list", "Ataques (copia)", "Ataques (copy)", [this] { return copiedList(); }},
        {"a new title card's category", "Portada", "Title card",
         [this] { return titleCardCategory(); }},
        {"the proposed name of a list made from the court", "Lista desde pista",
         "List from the court", [this] { return listFromTheCourt(); }},
        {"the list of marked actions exported", "Exportación análisis (2 clips)",
         "Analysis export (2 clips)", [this] { return exportedActionsList(); }},
        {"a category rebuilt for a mark", "Categoría ABCDEF", "Category ABCDEF",
         [this] { return rebuiltCategory(); }},
        {"the built-in panel's foul button", "Falta", "Foul",
         [this] { return builtInPanelsFoul(); }},
        {"the built-in panel, its file and the Saved list: a fixed name",
         "ANÁLISIS DE RENDIMIENTO", "ANÁLISIS DE RENDIMIENTO",
         [this] { return firstStartPanels().join(u'|'); }},
    };
    for (const auto& row : rows) {
        for (const auto& [language, expected] : {std::pair(Language::spanish, row.spanish),
                                                 std::pair(Language::english, row.english)}) {
            SCOPED_TRACE(std::string(row.what) +
                         (language == Language::english ? ", English" : ", Spanish"));
            const ScopedInterfaceLanguage chosen(language);
            EXPECT_EQ(row.make(), QString::fromUtf8(expected));
        }
    }
}

// A layer the Spanish program added keeps its text in the English program, and a layer added
// there beside it is English.
TEST_F(NewDocumentTexts, AStoredTextStaysAsItWasWritten)
{
    ProductionTitleCardConfig card = titleCard(QStringLiteral("Charla"));
    {
        const ScopedInterfaceLanguage spanish(Language::spanish);
        EXPECT_EQ(addedTextLayer(card), QStringLiteral("Nuevo texto"));
    }
    const ScopedInterfaceLanguage english(Language::english);
    EXPECT_EQ(addedTextLayer(card), QStringLiteral("New text"));
    QStringList texts;
    for (const ProductionTitleCardLayer& layer : card.effectiveLayers()) {
        if (layer.kind == ProductionTitleCardLayerKind::text)
            texts.append(layer.text.value_or(QString()));
    }
    EXPECT_EQ(texts, (QStringList{"Charla", "Nuevo texto", "New text"}));
}

// The built-in panel keeps its one name whatever language the program starts in. A panel an
// earlier version named in English is the user's own: left as it was, with the built-in one
// beside it, and no third made by later starts.
TEST_F(NewDocumentTexts, TheBuiltInPanelKeepsItsFixedNameInEveryLanguage)
{
    const QString builtIn = QString::fromUtf8("ANÁLISIS DE RENDIMIENTO");
    const QString english = QStringLiteral("PERFORMANCE ANALYSIS");
    for (const Language madeIn : {Language::spanish, Language::english}) {
        const Language other = madeIn == Language::spanish ? Language::english : Language::spanish;
        SCOPED_TRACE(madeIn == Language::spanish ? "made in Spanish" : "made in English");
        {
            const ScopedInterfaceLanguage made(madeIn);
            ASSERT_EQ(firstStartPanels(), QStringList{builtIn});
        }
        const ScopedInterfaceLanguage started(other);
        EXPECT_EQ(startedPanels(), QStringList{builtIn});

        // The English-named panel of an earlier version, alone in the store.
        QFile::rename(store->buttonLayoutFileURL(builtIn), store->buttonLayoutFileURL(english));
        QFile earlier(store->buttonLayoutFileURL(english));
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        const QByteArray earlierBytes = earlier.readAll();
        earlier.close();
        for (const Language language : {madeIn, other, madeIn}) {
            const ScopedInterfaceLanguage again(language);
            EXPECT_EQ(startedPanels(), (QStringList{builtIn, english}));
        }
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), earlierBytes);
        EXPECT_TRUE(alerts.isEmpty());
    }
}
