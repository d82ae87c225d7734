#include "EditorFixture.h"

#include "editor/EditorLibrary.h"
#include "editor/EditorProductionSelector.h"
#include "editor/EditorScreen.h"
#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"
#include "support/NamedPipe.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/TestEnvironment.h"
#include "ui/ModalSheetFrame.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// The clip library over a real store in a temporary folder: where a production's marks come
// from, how an item becomes a clip, the list sections, and the production picker.

namespace {

Mark makeMark(qint64 inMs, qint64 outMs, QUuid categoryId = {}, QUuid mediaId = {})
{
    Mark mark;
    mark.id = QUuid::createUuid();
    mark.mediaId = mediaId.isNull() ? QUuid::createUuid() : mediaId;
    mark.tInMs = inMs;
    mark.tOutMs = outMs;
    mark.categoryId = categoryId;
    return mark;
}

Category makeCategory(const QString& name)
{
    return {QUuid::createUuid(), name, QStringLiteral("#FF0000")};
}

ProductionItem makeItem(const std::optional<QUuid>& markId, qint64 position = 0)
{
    ProductionItem item;
    item.id = QUuid::createUuid();
    item.markId = markId;
    item.position = position;
    return item;
}

ProductionList makeList(const QString& name, QList<ProductionItem> items)
{
    ProductionList list;
    list.id = QUuid::createUuid();
    list.name = name;
    list.items = std::move(items);
    return list;
}

AnalysisSnapshot makeAnalysis(const QString& video, QList<Mark> marks, QList<Category> categories)
{
    AnalysisSnapshot analysis;
    analysis.id = QUuid::createUuid();
    analysis.media = editorTestMedia(video);
    for (Mark& mark : marks)
        mark.mediaId = analysis.media.id;
    analysis.marks = std::move(marks);
    analysis.categories = std::move(categories);
    return analysis;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class EditorLibraryTest : public EditorFixture {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("editor-library"));
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(
            QDir(root).filePath("data"), QDir(root).filePath("internal"), *defaults, notifications);
        QDir().mkpath(store->productionFolder());
        QDir().mkpath(store->analysisFolder());
    }
    void storeAnalysis(const AnalysisSnapshot& analysis)
    {
        store->saveAnalysis(analysis, std::nullopt);
    }
    // An editor wired to the store as the application wires it.
    void makeStoredEditor(const QList<EditorTrack>& videoTracks = {})
    {
        makeEditor(videoTracks);
        EditorViewInputs inputs;
        inputs.readVideoFile = editorTestVideoRead;
        inputs.project = editor->project();
        inputs.onSave = [this](const EditorProjectSnapshot& project) { saved.append(project); };
        inputs.loadAllAnalyses = [this] {
            ++analysisReads;
            return store->loadAllAnalyses();
        };
        editor = std::make_unique<EditorView>(inputs, &factory);
    }
    // The screen over the store as the application builds it, shown in `window`, without
    // production lists: its production picker opens at once.
    EditorScreen* showStoredScreen(QWidget& window, const QList<Media>& media)
    {
        EditorViewInputs inputs;
        inputs.readVideoFile = editorTestVideoRead;
        inputs.project.id = QUuid::createUuid();
        inputs.project.name = QStringLiteral("Montaje");
        inputs.mediaItems = media;
        inputs.onSave = [this](const EditorProjectSnapshot& project) { saved.append(project); };
        inputs.loadAllAnalyses = [this] { return store->loadAllAnalyses(); };
        EditorScreenServices services;
        services.playerFactory = &factory;
        services.persistence = store.get();
        auto* column = new QVBoxLayout(&window);
        auto* screen = new EditorScreen(inputs, services, &window);
        column->addWidget(screen);
        window.resize(1280, 900);
        window.show();
        return screen;
    }
    QString writeProduction(const QString& name, const ProductionSnapshot& snapshot)
    {
        const QString path = QDir(store->productionFolder()).filePath(name + ".pr");
        writeBytes(path, dumpJsonDocument(snapshot.toJson()));
        return path;
    }

    QString root;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
    int analysisReads = 0;
};

QList<QUuid> idsOf(const QList<Mark>& marks)
{
    QList<QUuid> ids;
    for (const Mark& mark : marks)
        ids.append(mark.id);
    return ids;
}

QList<QString> namesOf(const QList<Category>& categories)
{
    QList<QString> names;
    for (const Category& category : categories)
        names.append(category.name);
    return names;
}

} // namespace

TEST_F(EditorLibraryTest, MarksComeFromTheFileItsAnalysisOrEveryAnalysis)
{
    const Category attack = makeCategory("Ataque");
    const Category defence = makeCategory("Defensa");
    const Category transition = makeCategory("Transición");
    AnalysisSnapshot first = makeAnalysis("a.mp4", {makeMark(0, 1000), makeMark(2000, 3000)},
                                          {attack});
    AnalysisSnapshot second = makeAnalysis("b.mp4", {makeMark(5000, 6000)}, {defence, attack});
    // The first analysis's first mark again, under the second analysis's media.
    Mark shared = first.marks[0];
    shared.mediaId = second.media.id;
    second.marks.append(shared);
    storeAnalysis(first);
    storeAnalysis(second);
    ASSERT_EQ(store->loadAllAnalyses().size(), 2);

    makeStoredEditor();
    {
        SCOPED_TRACE("the file's own marks and categories");
        ProductionSnapshot snapshot;
        snapshot.marks = {makeMark(0, 100), makeMark(0, 200)};
        snapshot.marks.append(snapshot.marks[0]); // a duplicate id: the first counts
        snapshot.marks[2].tOutMs = 999;
        snapshot.categories = {transition};
        snapshot.manualLists = {makeList("A", {makeItem(snapshot.marks[0].id)})};
        analysisReads = 0;
        editor->loadProductionFile(snapshot);
        EXPECT_EQ(analysisReads, 0);
        EXPECT_EQ(editor->loadedMarks().size(), 3);
        EXPECT_EQ(editor->markLookup().size(), 2);
        EXPECT_EQ(editor->markLookup()[snapshot.marks[0].id].tOutMs, 100);
        EXPECT_EQ(namesOf(editor->loadedCategories()), QList<QString>{"Transición"});
        EXPECT_EQ(editor->loadedProductionLists().size(), 1);
    }
    {
        SCOPED_TRACE("the analysis of its media");
        ProductionSnapshot snapshot;
        snapshot.mediaId = second.media.id;
        snapshot.manualLists = {makeList("B", {})};
        analysisReads = 0;
        editor->loadProductionFile(snapshot);
        EXPECT_EQ(analysisReads, 1);
        EXPECT_EQ(idsOf(editor->loadedMarks()), idsOf(second.marks));
        EXPECT_EQ(namesOf(editor->loadedCategories()), (QList<QString>{"Defensa", "Ataque"}));
    }
    {
        SCOPED_TRACE("gathered through the items from every analysis");
        ProductionSnapshot snapshot;
        snapshot.mediaId = QUuid::createUuid(); // no stored analysis
        snapshot.categories = {transition};
        snapshot.manualLists = {
            makeList("C", {makeItem(std::nullopt), makeItem(second.marks[0].id),
                           makeItem(shared.id), makeItem(QUuid::createUuid())})};
        analysisReads = 0;
        editor->loadProductionFile(snapshot);
        EXPECT_EQ(analysisReads, 1) << "the store is read once per load";
        const QList<AnalysisSnapshot> order = store->loadAllAnalyses();
        const QUuid earlierMedia = order[0].media.id;
        ASSERT_EQ(editor->loadedMarks().size(), 2) << "a mark in two analyses is listed once";
        EXPECT_EQ(editor->loadedMarks()[0].id, second.marks[0].id);
        EXPECT_EQ(editor->loadedMarks()[1].id, shared.id);
        EXPECT_EQ(editor->loadedMarks()[1].mediaId, earlierMedia);
        EXPECT_EQ(namesOf(editor->loadedCategories()), (QList<QString>{"Defensa", "Ataque"}));
    }
    {
        SCOPED_TRACE("marks found nowhere: the lists show, the file's categories stand");
        ProductionSnapshot snapshot;
        snapshot.categories = {transition};
        snapshot.manualLists = {makeList("D", {makeItem(QUuid::createUuid())})};
        editor->loadProductionFile(snapshot);
        EXPECT_TRUE(editor->loadedMarks().isEmpty()) << "nothing left from the production before";
        EXPECT_TRUE(editor->markLookup().isEmpty());
        EXPECT_EQ(namesOf(editor->loadedCategories()), QList<QString>{"Transición"});
        EXPECT_EQ(editor->loadedProductionLists().size(), 1);
        EXPECT_TRUE(editor->selectedProductionFile().has_value());
    }
}

TEST_F(EditorLibraryTest, AnItemBecomesAClipAtTheEndOfTheVideoTimeline)
{
    const Media video = editorTestMedia("v.mp4");
    const Mark mark = makeMark(4000, 9000, {}, video.id);
    const Mark early = makeMark(-300, 1500, {}, video.id);
    ProductionSnapshot snapshot;
    snapshot.marks = {mark, early};
    const auto withOverrides = [](ProductionItem item, std::optional<qint64> in,
                                  std::optional<qint64> out) {
        item.overrideInMs = in;
        item.overrideOutMs = out;
        return item;
    };
    struct Case {
        const char* name;
        ProductionItem item;
        bool added;
        qint64 inMs, outMs;
    };
    const Case cases[] = {
        {"mark's points", makeItem(mark.id), true, 4000, 9000},
        {"override 0 is none", withOverrides(makeItem(mark.id), 0, 8000), true, 4000, 8000},
        {"override 2,000", withOverrides(makeItem(mark.id), 2000, std::nullopt), true, 2000, 9000},
        {"negative in raised to 0", makeItem(early.id), true, 0, 1500},
        {"no markId", makeItem(std::nullopt), false, 0, 0},
        {"mark found nowhere", makeItem(QUuid::createUuid()), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The video clips end at 12,500, on the second track.
        makeStoredEditor({editorTestTrack({editorTestClip(video, 0, 0, 3000)}),
                          editorTestTrack({editorTestClip(video, 10000, 0, 2500)})});
        editor->loadProductionFile(snapshot);
        const ProductionList list = makeList("L", {c.item});
        saved.clear();
        editor->importItemAsClip(list, c.item);
        const QList<EditorClip>& first = editor->currentProject().videoTracks[0].clips;
        if (!c.added) {
            EXPECT_EQ(first.size(), 1);
            EXPECT_TRUE(saved.isEmpty());
            continue;
        }
        ASSERT_EQ(first.size(), 2);
        EXPECT_EQ(editor->currentProject().videoTracks[1].clips.size(), 1);
        const EditorClip& clip = first.last();
        EXPECT_EQ(clip.positionMs, 12500);
        EXPECT_EQ(clip.tInMs, c.inMs);
        EXPECT_EQ(clip.tOutMs, c.outMs);
        EXPECT_EQ(clip.mediaId, video.id);
        EXPECT_EQ(clip.sourceMarkId, c.item.markId);
        EXPECT_EQ(clip.sourceListId, list.id);
        EXPECT_EQ(clip.speed, 1.0);
        ASSERT_EQ(saved.size(), 1);
        EXPECT_EQ(saved[0].videoTracks[0].clips.size(), 2);
        EXPECT_FALSE(editor->selectedEditorClip().has_value());
    }
    {
        SCOPED_TRACE("a project without video tracks gains one, the clip at 0");
        makeStoredEditor({});
        editor->loadProductionFile(snapshot);
        const ProductionItem item = makeItem(mark.id);
        editor->importItemAsClip(makeList("L", {item}), item);
        ASSERT_EQ(editor->currentProject().videoTracks.size(), 1);
        ASSERT_EQ(editor->currentProject().videoTracks[0].clips.size(), 1);
        EXPECT_EQ(editor->currentProject().videoTracks[0].clips[0].positionMs, 0);
        EXPECT_EQ(editor->currentProject().videoTracks[0].kind, EditorTrackKind::video);
    }
}

TEST_F(EditorLibraryTest, SectionsOrderTitleAndCountTheirItems)
{
    const Category named = makeCategory("Bloqueo");
    const Category unnamed = makeCategory(QString());
    Mark plain = makeMark(0, 1000, named.id);
    Mark noted = makeMark(0, 1000, named.id);
    noted.note = QStringLiteral("Buena lectura");
    Mark blankCategory = makeMark(0, 1000, unnamed.id);
    QHash<QUuid, Mark> lookup{{plain.id, plain}, {noted.id, noted}, {blankCategory.id, blankCategory}};
    ProductionItem spaces = makeItem(plain.id, 2);
    spaces.titleOverride = QStringLiteral("  \n ");
    spaces.displayCategoryName = QStringLiteral("Pick");
    ProductionItem titled = makeItem(noted.id, 1);
    titled.titleOverride = QStringLiteral(" Contra ");
    ProductionItem card = makeItem(std::nullopt, 1); // same position: after `titled`
    card.kind = ProductionItemKind::titleCard;
    ProductionItem empty = makeItem(blankCategory.id, 0);
    ProductionItem byCategory = makeItem(plain.id, 3);
    const ProductionList list = makeList("Ataque", {spaces, titled, card, empty, byCategory});

    QList<QUuid> imported;
    int toggles = 0;
    {
        SCOPED_TRACE("closed");
        ProductionListSection section(list, lookup, {named, unnamed}, {}, false, [&] { ++toggles; },
                                      {});
        EXPECT_TRUE(section.rows().isEmpty());
        EXPECT_EQ(section.countLabel()->text(), "5");
        EXPECT_EQ(section.findChild<QLabel*>("editorListChevron")->property("qmSymbol"),
                  "chevron.right");
        section.headerButton()->click();
        EXPECT_EQ(toggles, 1);
    }
    ProductionListSection section(list, lookup, {named, unnamed}, {}, true, [&] { ++toggles; },
                                  [&](const ProductionItem& item) { imported.append(item.id); });
    EXPECT_EQ(section.findChild<QLabel*>("editorListChevron")->property("qmSymbol"),
              "chevron.down");
    const QList<ClipRow*> rows = section.rows();
    ASSERT_EQ(rows.size(), 5);
    const QString unknown = localizedAppString("editor.clip.desconocido");
    const QList<QString> titles{QString(), "Contra", unknown, "Pick", "Bloqueo"};
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->titleLabel()->text(), titles[i]) << i;
    ASSERT_NE(rows[1]->noteLabel(), nullptr);
    EXPECT_EQ(rows[1]->noteLabel()->text(), "Buena lectura");
    EXPECT_EQ(rows[0]->noteLabel(), nullptr);
    for (ClipRow* row : rows)
        row->importButton()->click();
    EXPECT_EQ(imported, (QList<QUuid>{empty.id, titled.id, card.id, spaces.id, byCategory.id}))
        << "every row imports, the unknown one too";
    EXPECT_EQ(ProductionListSection::orderedItems(makeList("E", {})).size(), 0);
}

TEST_F(EditorLibraryTest, TheScreenLoadsAPickedProductionAndImportsFromIt)
{
    const Category attack = makeCategory("Ataque");
    const AnalysisSnapshot analysis = makeAnalysis("x.mp4", {makeMark(2000, 5000, attack.id)}, {attack});
    storeAnalysis(analysis);
    ProductionSnapshot production;
    production.customName = QStringLiteral("Partido");
    production.mediaId = analysis.media.id;
    production.manualLists = {makeList("Primera", {makeItem(analysis.marks[0].id)}),
                              makeList("Segunda", {})};
    writeProduction("Partido", production);
    ProductionSnapshot listless;
    listless.customName = QStringLiteral("Vacía");
    writeProduction("Vacia", listless);

    QWidget window;
    EditorScreen* screen = showStoredScreen(window, {analysis.media});

    // No production lists were handed in: the picker opens at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->productionSheet() != nullptr; }, 5000));
    auto* picker = qobject_cast<EditorProductionSelectorModal*>(screen->productionSheet());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->isLoading(); }, 10000));
    ASSERT_EQ(picker->availableFiles().size(), 2);
    EXPECT_EQ(picker->availableFiles()[0].name, "Partido");
    EXPECT_FALSE(picker->footer()->primaryButton()->isEnabled());
    QTest::mouseClick(picker->rowViews()[0], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->selectedPath().has_value(); }, 2000));
    EXPECT_TRUE(picker->rowViews()[0]->isSelected());
    picker->footer()->primaryButton()->click();
    EXPECT_FALSE(screen->editor().showingProductionSelector());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->productionSheet() == nullptr; }, 2000));

    ASSERT_EQ(screen->library()->sections().size(), 2);
    QTest::mouseClick(screen->library()->sections()[0]->headerButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->editor().expandedListIds().size() == 1; },
                                2000));
    QTest::qWait(1);
    ProductionListSection* opened = screen->library()->sections()[0];
    ASSERT_EQ(opened->rows().size(), 1);
    EXPECT_EQ(opened->rows()[0]->titleLabel()->text(), "Ataque");
    opened->rows()[0]->importButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty(); }, 2000));
    const EditorClip clip = screen->editor().currentProject().videoTracks[0].clips[0];
    EXPECT_EQ(clip.tInMs, 2000);
    EXPECT_EQ(clip.tOutMs, 5000);
    EXPECT_TRUE(screen->findChild<QPushButton*>("editorExportButton")->isEnabled());

    // A production without manual lists says so.
    screen->editor().loadProductionFile(listless);
    QTest::qWait(1);
    EXPECT_TRUE(screen->library()->sections().isEmpty());
    EXPECT_EQ(screen->findChild<QLabel*>("editorLibraryEmptyText")->text(),
              localizedAppString("editor.no.hay.listas.en.este.archivo"));
}

TEST_F(EditorLibraryTest, ANoteShowsAsWrittenInTwoLinesAtMost)
{
    const QString longNote = QStringLiteral(
        "Buena lectura defensiva tras el bloqueo directo, con ayuda del lado débil y rotación "
        "tardía del pívot que deja libre al tirador de la esquina contraria");
    const struct {
        QString note;
        QString shown; // empty: the long note, wrapped
    } cases[] = {
        {QStringLiteral("1. cortar\n2. abrir"), QStringLiteral("1. cortar\n2. abrir")},
        {QStringLiteral("Bloqueo  directo,   sin ayuda"), QStringLiteral("Bloqueo  directo,   sin ayuda")},
        {QStringLiteral("uno\r\ndos"), QStringLiteral("uno\ndos")},
        {QStringLiteral("uno\ndos\ntres"), QStringLiteral("uno\ndos…")},
        {QStringLiteral("uno\n\ntres"), QStringLiteral("uno\n…")},
        {longNote, QString()},
    };
    const Category attack = makeCategory("Ataque");
    QList<Mark> marks;
    QList<ProductionItem> items;
    for (const auto& c : cases) {
        Mark mark = makeMark(0, 1000, attack.id);
        mark.note = c.note;
        marks.append(mark);
        items.append(makeItem(mark.id, items.size()));
    }
    const AnalysisSnapshot analysis = makeAnalysis("x.mp4", marks, {attack});
    storeAnalysis(analysis);
    ProductionSnapshot production;
    production.customName = QStringLiteral("Partido");
    production.mediaId = analysis.media.id;
    production.manualLists = {makeList("Notas", items)};
    writeProduction("Partido", production);

    QWidget window;
    EditorScreen* screen = showStoredScreen(window, {analysis.media});
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->productionSheet() != nullptr; }, 5000));
    auto* picker = qobject_cast<EditorProductionSelectorModal*>(screen->productionSheet());
    ASSERT_TRUE(picker && QTest::qWaitFor([&] { return !picker->isLoading(); }, 10000));
    picker->selectFile(picker->availableFiles()[0].path);
    picker->footer()->primaryButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->productionSheet() == nullptr; }, 2000));
    QTest::mouseClick(screen->library()->sections()[0]->headerButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->editor().expandedListIds().size() == 1; },
                                2000));
    QTest::qWait(1);

    const QList<ClipRow*> rows = screen->library()->sections()[0]->rows();
    ASSERT_EQ(rows.size(), std::size(cases));
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].note.toStdString());
        QLabel* note = rows[i]->noteLabel();
        ASSERT_NE(note, nullptr);
        ASSERT_GT(note->width(), 0);
        if (!cases[i].shown.isEmpty()) {
            EXPECT_EQ(note->text(), cases[i].shown);
            continue;
        }
        // Wrapped at a word into two lines that fit, the second cut with an ellipsis.
        const QStringList lines = note->text().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << note->text().toStdString();
        EXPECT_TRUE(longNote.startsWith(lines[0] + lines[1].chopped(1)));
        EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
        for (const QString& line : lines)
            EXPECT_LE(note->fontMetrics().horizontalAdvance(line), note->width());
        EXPECT_GE(note->height(), 2 * note->fontMetrics().lineSpacing());
    }
}

TEST_F(EditorLibraryTest, APickerRowCountsOneListInTheSingular)
{
    const struct {
        QuillmereLanguagePreference language;
        qint64 lists;
        const char* shown;
    } rows[] = {{QuillmereLanguagePreference::spanish, 1, "1 lista"},
                {QuillmereLanguagePreference::spanish, 2, "2 listas"},
                {QuillmereLanguagePreference::english, 1, "1 list"},
                {QuillmereLanguagePreference::english, 0, "0 lists"}};
    for (const auto& row : rows) {
        ScopedInterfaceLanguage language(row.language);
        ProductionFileRow view(QStringLiteral("Partido"), row.lists, false, {});
        EXPECT_EQ(view.subtitleLabel()->text(), QString::fromUtf8(row.shown));
    }
}

TEST_F(EditorLibraryTest, PickerSortsByCodePointAndKeepsEqualNamesInStoreOrder)
{
    using Item = EditorProductionSelectorModal::ProductionFileItem;
    const QString composed = QString::fromUtf8("\xc3\x89quipo");  // É
    const QString decomposed = QString::fromUtf8("E\xcc\x81quipo"); // E + combining acute
    const QList<Item> items{{"1", "beta", 0, "1"},      {"2", "Zeta", 0, "2"},
                            {"3", decomposed, 0, "3"}, {"4", "alfa", 0, "4"},
                            {"5", "Zeta", 0, "5"},      {"6", composed, 0, "6"},
                            {"7", "Alfa", 0, "7"}};
    QList<QString> ids;
    for (const Item& item : EditorProductionSelectorModal::sortedItems(items))
        ids.append(item.id);
    EXPECT_EQ(ids, (QList<QString>{"7", "2", "5", "4", "1", "3", "6"}));
}

TEST_F(EditorLibraryTest, PickerEmptyStateCancelAndFailedOpens)
{
    int cancels = 0;
    QList<ProductionSnapshot> selected;
    const auto makeSheet = [&] {
        return std::make_unique<EditorProductionSelectorModal>(
            *store, [&](const ProductionSnapshot& s) { selected.append(s); }, [&] { ++cancels; });
    };
    {
        SCOPED_TRACE("no files");
        auto sheet = makeSheet();
        EXPECT_TRUE(sheet->isLoading());
        sheet->loadFiles();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isLoading(); }, 10000));
        EXPECT_TRUE(sheet->availableFiles().isEmpty());
        EXPECT_FALSE(sheet->footer()->primaryButton()->isEnabled());
        sheet->openSelectedFile();
        EXPECT_TRUE(selected.isEmpty());
        bool closed = false;
        QObject::connect(sheet.get(), &ModalSheet::finished, [&] {
            closed = true;
            EXPECT_EQ(cancels, 1) << "cancel is called before the sheet closes";
        });
        sheet->footer()->cancelButton()->click();
        EXPECT_TRUE(closed);
    }
    {
        SCOPED_TRACE("a load stopped by hiding publishes nothing");
        writeProduction("Uno", ProductionSnapshot{});
        auto sheet = makeSheet();
        sheet->loadFiles();
        sheet->stopLoading();
        QTest::qWait(300);
        EXPECT_TRUE(sheet->isLoading());
        EXPECT_TRUE(sheet->availableFiles().isEmpty());
    }
    {
        SCOPED_TRACE("damaged, nested too deep, gone, a pipe: nothing opens, the selection stays");
        writeBytes(QDir(store->productionFolder()).filePath("Roto.pr"), "{\"manualLists\": [");
        writeBytes(QDir(store->productionFolder()).filePath("Hondo.pr"),
                   QByteArray(100000, '[') + QByteArray(100000, ']'));
        const QString gone = writeProduction("Ido", ProductionSnapshot{});
        const QString pipePath = QDir(root).filePath("pipe.pr");
        NamedPipe pipe(pipePath);
        for (const QString& path :
             {QDir(store->productionFolder()).filePath("Roto.pr"),
              QDir(store->productionFolder()).filePath("Hondo.pr"), gone, pipePath}) {
            SCOPED_TRACE(path.toStdString());
            auto sheet = makeSheet();
            sheet->selectFile(path);
            if (path == gone)
                QFile::remove(gone);
            bool closed = false;
            QObject::connect(sheet.get(), &ModalSheet::finished, [&] { closed = true; });
            sheet->footer()->primaryButton()->click();
            EXPECT_FALSE(closed);
            EXPECT_TRUE(selected.isEmpty());
            EXPECT_EQ(sheet->selectedPath(), path);
        }
        EXPECT_FALSE(pipe.releasedAReader());
        EXPECT_EQ(cancels, 1);
    }
    {
        SCOPED_TRACE("a good file: closed first, then handed over once");
        ProductionSnapshot good;
        good.customName = QStringLiteral("Bueno");
        good.manualLists = {makeList("L", {})};
        const QString path = writeProduction("Bueno", good);
        auto sheet = makeSheet();
        sheet->loadFiles();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isLoading(); }, 10000));
        const auto row = std::find_if(sheet->availableFiles().begin(),
                                      sheet->availableFiles().end(),
                                      [&](const auto& item) { return item.path == path; });
        ASSERT_NE(row, sheet->availableFiles().end());
        EXPECT_EQ(row->listCount, 1);
        bool closedFirst = false;
        QObject::connect(sheet.get(), &ModalSheet::finished,
                         [&] { closedFirst = selected.isEmpty(); });
        sheet->selectFile(path);
        sheet->openSelectedFile();
        EXPECT_TRUE(closedFirst);
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected[0].manualLists.size(), 1);
        EXPECT_EQ(cancels, 1);
    }
}

