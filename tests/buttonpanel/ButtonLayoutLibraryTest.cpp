#include "LayoutLibraryTestSupport.h"

#include "buttonpanel/ButtonLayoutFileSummaries.h"
#include "buttonpanel/ButtonLayoutLibrary.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "support/FilePermissions.h"
#include "support/NamedPipe.h"
#include "support/ScopedInterfaceLanguage.h"

#include <unistd.h>

namespace {

class LayoutLibraryTest : public LayoutLibraryFixture {
protected:
    std::unique_ptr<ButtonLayoutLibrary> makeLibrary()
    {
        auto library = std::make_unique<ButtonLayoutLibrary>(store(), appState.get());
        library->reloadLayouts();
        return library;
    }
};

TEST(LayoutFileNameRule, ReplacesUnsafeCharactersAndDropsTheExtension)
{
    struct Row {
        const char* name;
        const char* expected;
    };
    const Row rows[] = {
        {"a/b", "a_b"},
        {"Ataque – 1", "Ataque _ 1"},
        {"dos  espacios", "dos espacios"},
        {"tres   espacios", "tres  espacios"},
        {"   ", "untitled"},
        {"Plan.final", "Plan"},
        {"a.b.c", "a.b"},
        {"x:y?z%w*v|u\"t<s>r\\q", "x_y_z_w_v_u_t_s_r_q"},
        {"  Zona  ", "Zona"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ButtonLayoutLibrary::sanitizedLayoutFileName(QString::fromUtf8(row.name)),
                  QString::fromUtf8(row.expected))
            << row.name;
    // What the listing shows for what a typed name writes.
    EXPECT_EQ(ButtonLayoutLibrary::layoutNameForTypedName("a.b.c"), "a");
    EXPECT_EQ(ButtonLayoutLibrary::layoutNameForTypedName("Mi botonera"), "Mi botonera");
}

TEST_F(LayoutLibraryTest, NamesThatReachAnotherPanelsFileAreRefused)
{
    writePanelFile("Ataque.bt");
    writePanelFile("a_b.bt");
    writePanelFile("Plan.final.bt");
    auto library = makeLibrary();
    const QString taken = ButtonLayoutLibrary::takenNameKey;
    const QString reserved = ButtonLayoutLibrary::reservedNameKey;
    struct Row {
        QString name;
        std::optional<QString> source;
        std::optional<QString> refusal;
    };
    const Row rows[] = {
        {"a/b", {}, taken},
        {"Ataque.v2", {}, taken},
        {"Ataque.bt", {}, taken},
        {"layout", {}, reserved},
        {"LAYOUT", {}, reserved},
        {"Layout.x", {}, reserved},
        {QString(300, u'x'), {}, ButtonLayoutLibrary::longNameKey},
        {"   ", {}, QStringLiteral("app.el.nombre.no.puede.estar.vacio")},
        {QString::fromUtf8("–"), {}, std::nullopt},
        {"..", {}, std::nullopt},
        {"Defensa", {}, std::nullopt},
        // A rename may reach its own file, and only its own.
        {"Ataque", QStringLiteral("Ataque"), std::nullopt},
        {"Ataque.v3", QStringLiteral("Ataque"), std::nullopt},
        {"a/b", QStringLiteral("Ataque"), taken},
        // The listed "Plan.final" lives in "Plan.final.bt"; "Plan" is another file.
        {"Plan", QStringLiteral("Plan.final"), std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(library->refusalForName(row.name, row.source), row.refusal)
            << row.name.left(20).toStdString();
}

TEST_F(LayoutLibraryTest, RefusedOperationsLeaveEveryFileByteIdentical)
{
    writePanelFile("Ataque.bt", 4);
    writePanelFile("a_b.bt", 2);
    writeFile(fileOf("layout.bt"), "kept as it is");
    auto library = makeLibrary();
    const auto before = folderContents();
    EXPECT_FALSE(library->createLayoutFile("a/b"));
    EXPECT_FALSE(library->createLayoutFile("Ataque.v2"));
    EXPECT_FALSE(library->createLayoutFile("Layout"));
    EXPECT_FALSE(library->duplicateLayout("a_b", "Ataque.bt"));
    EXPECT_FALSE(library->renameLayout("a_b", "Ataque.v2"));
    EXPECT_FALSE(library->renameLayout("Ataque", "layout"));
    EXPECT_FALSE(library->saveImportedLayout(ButtonLayoutSnapshot{}, "a/b"));
    EXPECT_EQ(folderContents(), before);
    // The first listing set the unreadable "layout.bt" aside before the store removed it.
    EXPECT_FALSE(before.contains("layout.bt"));
    EXPECT_TRUE(std::any_of(before.keyBegin(), before.keyEnd(), [](const QString& name) {
        return name.startsWith("layout.unreadable-");
    }));
}

TEST_F(LayoutLibraryTest, ListsNamesWithButtonCountsAndSelectsByTheRule)
{
    writePanelFile("Cero.bt", 0);
    writePanelFile("Uno.bt", 1);
    writePanelFile("Siete.bt", 7);
    writeFile(fileOf("Roto.bt"), "not a panel");
    auto library = makeLibrary();
    EXPECT_EQ(library->layouts(), (QStringList{"Cero", "Roto", "Siete", "Uno"}));
    EXPECT_EQ(library->layoutSubtitles().value("Cero"), localizedAppString("marking.buttons.none"));
    EXPECT_EQ(library->layoutSubtitles().value("Uno"), localizedAppString("marking.buttons.one"));
    EXPECT_EQ(library->layoutSubtitles().value("Siete"),
              localizedAppFormat("marking.buttons.many", {7}));
    EXPECT_FALSE(library->layoutSubtitles().contains("Roto"));
    // The first name, then the preferred one, then a selection that is still listed.
    EXPECT_EQ(library->selectedLayout(), std::optional<QString>("Cero"));
    appState->setPreferredButtonLayoutName("Uno");
    library->setSelectedLayout("Siete");
    library->reloadLayouts();
    EXPECT_EQ(library->selectedLayout(), std::optional<QString>("Uno"));
    defaults->remove("quillmere.marking.preferredButtonLayoutName");
    appState->setActiveButtonLayoutName("nothing listed");
    library->setSelectedLayout("Siete");
    library->reloadLayouts();
    EXPECT_EQ(library->selectedLayout(), std::optional<QString>("Siete"));

    // The unreadable file is reported once per run, whatever the number of reloads.
    library->reloadLayouts();
    makeLibrary();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().title, ButtonLayoutLibrary::loadFailureTitle);
}

TEST_F(LayoutLibraryTest, AnEmptyOrMissingFolderListsNothing)
{
    auto library = makeLibrary();
    EXPECT_TRUE(library->layouts().isEmpty());
    EXPECT_EQ(library->selectedLayout(), std::nullopt);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(LayoutLibraryTest, ARepeatedReloadDecodesOnlyChangedFiles)
{
    for (int i = 0; i < 5; ++i)
        writePanelFile(QStringLiteral("P%1.bt").arg(i), i);
    auto library = makeLibrary();
    ButtonLayoutFileSummaries& summaries = ButtonLayoutFileSummaries::shared();
    const int decoded = summaries.decodeCount();
    library->reloadLayouts();
    EXPECT_EQ(summaries.decodeCount(), decoded);
    writeFile(fileOf("P2.bt"), panelBytes(9));
    library->reloadLayouts();
    EXPECT_EQ(summaries.decodeCount(), decoded + 1);
    EXPECT_EQ(library->layoutSubtitles().value("P2"),
              localizedAppFormat("marking.buttons.many", {9}));
}

TEST_F(LayoutLibraryTest, CreateWritesTheThreeStarterButtonsAtomically)
{
    auto library = makeLibrary();
    EXPECT_EQ(library->createLayoutFile(" Mi botonera "), std::optional<QString>("Mi botonera"));
    const auto panel = readPanelFile("Mi botonera.bt");
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->buttons.size(), 3);
    EXPECT_EQ(panel->buttons[0].type, ButtonType::master);
    EXPECT_EQ(panel->buttons[0].shortcut, std::optional<QString>("I"));
    EXPECT_EQ(panel->buttons[0].frame.originX, 300);
    EXPECT_EQ(panel->buttons[0].frame.originY, 52);
    EXPECT_EQ(panel->buttons[1].type, ButtonType::systemPicker);
    EXPECT_EQ(panel->buttons[1].markPreSeconds, 2);
    EXPECT_EQ(panel->buttons[2].type, ButtonType::playerPicker);
    EXPECT_EQ(panel->buttons[2].frame.originX, 210);
    EXPECT_FALSE(panel->masterButtonFrame);
    EXPECT_FALSE(panel->dynamicPalette);
    EXPECT_TRUE(library->layouts().contains("Mi botonera"));
    // No temporary file is left behind.
    EXPECT_EQ(folderContents().keys(), QStringList{"Mi botonera.bt"});
}

TEST_F(LayoutLibraryTest, DuplicateCopiesButtonsWithoutPaletteAndSelectsTheCopy)
{
    writeFile(fileOf("Ataque.bt"), panelBytes(4, true));
    auto library = makeLibrary();
    EXPECT_EQ(library->duplicateLayout("Ataque", "Ataque copia"),
              std::optional<QString>("Ataque copia"));
    const auto copy = readPanelFile("Ataque copia.bt");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->buttons.size(), 4);
    EXPECT_FALSE(copy->dynamicPalette);
    EXPECT_GT(copy->createdAt, Date{700000000.0});
    EXPECT_EQ(library->selectedLayout(), std::optional<QString>("Ataque copia"));

    // An unreadable source writes nothing.
    writeFile(fileOf("Roto.bt"), "{");
    library->reloadLayouts();
    alerts.clear();
    const auto before = folderContents();
    EXPECT_FALSE(library->duplicateLayout("Roto", "Roto copia"));
    EXPECT_EQ(folderContents(), before);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().title, ButtonLayoutLibrary::loadFailureTitle);
}

TEST_F(LayoutLibraryTest, RenameMovesTheListedFileAndKeepsTheSelection)
{
    writeFile(fileOf("Ataque.bt"), panelBytes(2, true));
    writePanelFile("Defensa.bt", 5);
    auto library = makeLibrary();
    library->setSelectedLayout("Ataque");
    const QByteArray original = *readWholeFile(fileOf("Ataque.bt"));

    // The same name after trimming does nothing.
    EXPECT_EQ(library->renameLayout("Ataque", "Ataque "), std::optional<QString>("Ataque"));
    EXPECT_EQ(readWholeFile(fileOf("Ataque.bt")), original);

    EXPECT_EQ(library->renameLayout("Ataque", "Ataque 2"), std::optional<QString>("Ataque 2"));
    EXPECT_FALSE(QFile::exists(fileOf("Ataque.bt")));
    EXPECT_EQ(readWholeFile(fileOf("Ataque 2.bt")), original);
    EXPECT_EQ(library->selectedLayout(), std::optional<QString>("Ataque 2"));

    // Renaming another layout leaves the selection where the reload puts it.
    EXPECT_TRUE(library->renameLayout("Defensa", "Zona"));
    EXPECT_EQ(library->selectedLayout(), std::optional<QString>("Ataque 2"));
}

// Marking must not fall back to an empty "default" panel because the one in force was renamed.
TEST_F(LayoutLibraryTest, RenamingThePanelInForceCarriesTheStoreAndTheSettingsAlong)
{
    writePanelFile("Partido.bt", 4);
    writePanelFile("Otro.bt", 2);
    writePanelFile("Tercero.bt", 1);
    auto library = makeLibrary();
    appState->selectButtonLayout("Partido");
    appState->setSelectedButtonLayoutName(QStringLiteral("Partido"));
    ASSERT_EQ(library->renameLayout("Partido", "Liga 24"), std::optional<QString>("Liga 24"));
    EXPECT_EQ(appState->activeButtonLayoutName(), "Liga 24");
    EXPECT_EQ(appState->selectedButtonLayoutName(), std::optional<QString>("Liga 24"));
    EXPECT_EQ(appState->preferredButtonLayoutName(), std::optional<QString>("Liga 24"));
    EXPECT_EQ(defaults->string("quillmere.marking.preferredButtonLayoutName"),
              std::optional<QString>("Liga 24"));
    EXPECT_EQ(appState->loadActiveButtonLayout(), "Liga 24");
    EXPECT_EQ(appState->readButtonLayout(appState->loadActiveButtonLayout(), false)->buttons.size(),
              4);

    // Each name follows only when it named the renamed panel.
    appState->setActiveButtonLayoutName(QStringLiteral("Otro"));
    appState->setSelectedButtonLayoutName(std::nullopt);
    ASSERT_TRUE(library->renameLayout("Otro", "Zona"));
    EXPECT_EQ(appState->activeButtonLayoutName(), "Zona");
    EXPECT_EQ(appState->selectedButtonLayoutName(), std::nullopt);
    EXPECT_EQ(appState->preferredButtonLayoutName(), std::optional<QString>("Liga 24"));
    ASSERT_TRUE(library->renameLayout("Tercero", "Cuarto"));
    EXPECT_EQ(appState->activeButtonLayoutName(), "Zona");
    EXPECT_EQ(appState->preferredButtonLayoutName(), std::optional<QString>("Liga 24"));
}

TEST_F(LayoutLibraryTest, AListedDottedNameIsActedOnThroughItsOwnFile)
{
    writePanelFile("Plan.final.bt", 6);
    writePanelFile("Plan.bt", 1);
    auto library = makeLibrary();
    EXPECT_EQ(library->layouts(), (QStringList{"Plan", "Plan.final"}));
    EXPECT_EQ(library->layoutSubtitles().value("Plan.final"),
              localizedAppFormat("marking.buttons.many", {6}));
    const QByteArray plan = *readWholeFile(fileOf("Plan.bt"));

    EXPECT_TRUE(library->duplicateLayout("Plan.final", "Copia"));
    EXPECT_EQ(readPanelFile("Copia.bt")->buttons.size(), 6);
    EXPECT_TRUE(library->renameLayout("Plan.final", "Final"));
    EXPECT_EQ(readPanelFile("Final.bt")->buttons.size(), 6);
    EXPECT_FALSE(QFile::exists(fileOf("Plan.final.bt")));
    library->deleteLayout("Final");
    EXPECT_FALSE(QFile::exists(fileOf("Final.bt")));
    EXPECT_EQ(readWholeFile(fileOf("Plan.bt")), plan);
}

TEST_F(LayoutLibraryTest, DeletingTheSelectedLayoutSelectsAgainByTheRule)
{
    writePanelFile("A.bt");
    writePanelFile("B.bt");
    writePanelFile("C.bt");
    auto library = makeLibrary();
    appState->setPreferredButtonLayoutName("C");
    library->setSelectedLayout("B");
    library->deleteLayout("B");
    EXPECT_EQ(library->layouts(), (QStringList{"A", "C"}));
    EXPECT_EQ(library->selectedLayout(), std::optional<QString>("C"));
}

TEST_F(LayoutLibraryTest, ImportBringsInOutsideFilesOnceAndRefusesBadOnes)
{
    writePanelFile("Ataque.bt");
    auto library = makeLibrary();
    const QString outside = QDir(root).filePath("outside");

    // In the library folder already (extension in any case): only selected.
    writePanelFile("Zona.BT");
    const auto before = folderContents();
    library->importLayoutFile(fileOf("Zona.BT"));
    EXPECT_EQ(library->selectedLayout(), std::optional<QString>("Zona"));
    EXPECT_EQ(folderContents(), before);

    // A free name is written at once with a new date and selected.
    writeFile(outside + "/Defensa.bt", panelBytes(2, true));
    library->importLayoutFile(outside + "/Defensa.bt");
    const auto imported = readPanelFile("Defensa.bt");
    ASSERT_TRUE(imported);
    EXPECT_TRUE(imported->dynamicPalette);
    EXPECT_GT(imported->createdAt, Date{700000000.0});
    EXPECT_EQ(library->selectedLayout(), std::optional<QString>("Defensa"));

    // A listed or reserved name waits for another name.
    for (const QString& name : {QStringLiteral("Ataque"), QStringLiteral("layout")}) {
        writeFile(outside + "/" + name + ".bt", panelBytes(1));
        const auto snapshot = folderContents();
        library->importLayoutFile(outside + "/" + name + ".bt");
        ASSERT_TRUE(library->pendingImport()) << name.toStdString();
        EXPECT_EQ(library->pendingImport()->suggestedName, name);
        EXPECT_EQ(folderContents(), snapshot);
        library->clearPendingImport();
    }

    // Bad files: reported, nothing written or selected.
    struct Row {
        const char* file;
        QByteArray bytes;
    };
    const Row bad[] = {
        {"texto.bt", "not json at all"},
        {"otra.bt", R"({"version": 2, "rows": []})"},
    };
    for (const Row& row : bad) {
        writeFile(outside + "/" + row.file, row.bytes);
        alerts.clear();
        const auto snapshot = folderContents();
        library->importLayoutFile(outside + "/" + row.file);
        ASSERT_EQ(alerts.size(), 1) << row.file;
        EXPECT_EQ(alerts.first().title, ButtonLayoutLibrary::openFailureTitle);
        EXPECT_TRUE(alerts.first().message.startsWith(QString::fromUtf8(row.file)));
        EXPECT_EQ(folderContents(), snapshot);
    }
}

TEST_F(LayoutLibraryTest, AnImportOverSixteenMegabytesIsRefusedBeforeReading)
{
    auto library = makeLibrary();
    const QString path = QDir(root).filePath("outside/huge.bt");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(ButtonLayoutLibrary::maximumImportBytes + 1));
    file.close();
    // The alert says why in the interface's language.
    const struct {
        QuillmereLanguagePreference language;
        const char* reason;
    } rows[] = {
        {QuillmereLanguagePreference::spanish,
         "El archivo es demasiado grande para ser un documento de Quillmere."},
        {QuillmereLanguagePreference::english, "The file is too large to be a Quillmere document."},
    };
    for (const auto& row : rows) {
        ScopedInterfaceLanguage language(row.language);
        alerts.clear();
        library->importLayoutFile(path);
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts.first().title, ButtonLayoutLibrary::openFailureTitle);
        EXPECT_EQ(alerts.first().message,
                  QStringLiteral("huge.bt: ") + QString::fromUtf8(row.reason));
    }
    EXPECT_TRUE(folderContents().isEmpty());
}

TEST_F(LayoutLibraryTest, APipePickedForImportIsRefusedWithoutWaiting)
{
    auto library = makeLibrary();
    NamedPipe pipe(QDir(root).filePath("outside/Tubo.bt"));
    ASSERT_TRUE(pipe.made());
    library->importLayoutFile(QDir(root).filePath("outside/Tubo.bt"));
    EXPECT_FALSE(pipe.releasedAReader());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().title, ButtonLayoutLibrary::openFailureTitle);
    EXPECT_TRUE(folderContents().isEmpty());
}

TEST_F(LayoutLibraryTest, AFailedWriteIsReportedAndLosesNothing)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    writePanelFile("Ataque.bt", 2);
    auto library = makeLibrary();
    appState->selectButtonLayout("Ataque");
    const std::optional<QString> preferredBefore = appState->preferredButtonLayoutName();
    const QByteArray original = *readWholeFile(fileOf("Ataque.bt"));
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(library->renameLayout("Ataque", "Nueva"));
    QFile::setPermissions(folder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_FALSE(alerts.isEmpty());
    EXPECT_EQ(alerts.last().title, ButtonLayoutLibrary::saveFailureTitle);
    EXPECT_EQ(readWholeFile(fileOf("Ataque.bt")), original);
    EXPECT_FALSE(QFile::exists(fileOf("Nueva.bt")));
    // The panel stayed where it was, and so did every name pointing at it.
    EXPECT_EQ(appState->preferredButtonLayoutName(), preferredBefore);
    EXPECT_EQ(appState->activeButtonLayoutName(), "Ataque");
}

} // namespace
