#include "ButtonPanelTestSupport.h"

#include "platform/Localization.h"
#include "support/NamedPipe.h"

#include <QDateTime>

namespace {

ButtonDefinition withShortcut(ButtonDefinition button, const std::optional<QString>& shortcut)
{
    button.shortcut = shortcut;
    return button;
}

} // namespace

using ButtonPanelFile = ButtonPanelFixture;

TEST_F(ButtonPanelFile, FileNameRule)
{
    const std::pair<const char*, const char*> rows[] = {
        {"Equipo:  A/B \u2013 2.bt", "Equipo_ A_B _ 2.bt"},
        {"   ", "untitled.bt"},
        {"Ataque", "Ataque.bt"},
        {"Zona.bt", "Zona.bt"},
        {"Partido.final", "Partido.bt"},
        {"a?b%c*d|e\"f<g>h\\i", "a_b_c_d_e_f_g_h_i.bt"},
        // Applied until it settles: the name the file lists under leads back to it.
        {"Tres   espacios", "Tres espacios.bt"},
        {"a.b.c", "a.bt"},
    };
    for (const auto& [name, file] : rows) {
        auto model = makeModel(QString::fromUtf8(name));
        model->saveCurrentLayout();
        flushSaves();
        EXPECT_TRUE(QFile::exists(panelFolder() + "/" + QString::fromUtf8(file))) << name;
        EXPECT_EQ(QFileInfo(panelPath(QString::fromUtf8(name))).fileName(),
                  QString::fromUtf8(file));
    }
}

TEST_F(ButtonPanelFile, SavingAnEmptyPanelWritesTheStandardButtons)
{
    int saves = 0;
    auto model = makeModel();
    model->onLayoutSaved = [&] { ++saves; };
    model->saveCurrentLayout();
    const QList<ButtonDefinition> saved = savedButtons();
    ASSERT_EQ(typesOf(saved), QList<ButtonType>({ButtonType::master, ButtonType::systemPicker,
                                                 ButtonType::playerPicker}));
    // The master's own place (300, 72) lies under the players' button: it moves right of it.
    EXPECT_EQ(saved[0].frame, QRectF(380, 72, 160, 50));
    EXPECT_EQ(saved[0].shortcut, "I");
    EXPECT_EQ(saved[0].title, localizedAppString("marking.magico"));
    EXPECT_EQ(saved[0].backgroundColor, "#34C759");
    EXPECT_EQ(saved[1].frame, QRectF(40, 52, 160, 50));
    EXPECT_EQ(saved[1].markPreSeconds, 2);
    EXPECT_EQ(saved[1].markPostSeconds, 2);
    EXPECT_EQ(saved[1].backgroundColor, "#FF9500");
    EXPECT_EQ(saved[2].frame, QRectF(210, 52, 160, 50));
    EXPECT_EQ(saved[2].backgroundColor, "#5856D6");
    const auto rect = [](const CGRectCodable& f) {
        return QRectF(f.originX, f.originY, f.width, f.height);
    };
    for (qsizetype i = 0; i < saved.size(); ++i) {
        for (qsizetype j = i + 1; j < saved.size(); ++j)
            EXPECT_FALSE(rect(saved[i].frame).intersects(rect(saved[j].frame))) << i << " " << j;
    }
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(readPanel()->masterButtonFrame.has_value());
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ButtonPanelFile, MasterShortcutRule)
{
    const ButtonDefinition taken =
        withShortcut(makeButton("tiro", ButtonType::descriptor), QString("i"));
    writePanel("Panel", {taken});
    auto model = loadedModel();
    const QList<ButtonDefinition> saved = savedButtons();
    ASSERT_EQ(saved.size(), 4);
    EXPECT_EQ(saved[1].type, ButtonType::master);
    EXPECT_EQ(saved[1].shortcut, std::nullopt);

    // Two masters without shortcut: only the first gets "I".
    ButtonDefinition first = makeButton("M1", ButtonType::master);
    ButtonDefinition second = withShortcut(makeButton("M2", ButtonType::master), QString(" \t"));
    writePanel("Dos", standardPanel().mid(1) + QList<ButtonDefinition>{first, second});
    auto two = makeModel("Dos");
    two->reloadCurrentLayout();
    const QList<ButtonDefinition> twoSaved = savedButtons("Dos");
    EXPECT_EQ(findTitled(twoSaved, "M1")->shortcut, "I");
    EXPECT_EQ(findTitled(twoSaved, "M2")->shortcut, " \t");
}

TEST_F(ButtonPanelFile, LoadingRepairsAndRewritesOnlyWhenNeeded)
{
    const struct {
        const char* name;
        QList<ButtonDefinition> buttons;
        std::optional<CGRectCodable> masterFrame;
        bool rewritten;
        QList<ButtonType> types;
    } rows[] = {
        {"Completo",
         standardPanel({makeButton("Ataque")}),
         std::nullopt,
         false,
         {ButtonType::master, ButtonType::systemPicker, ButtonType::playerPicker,
          ButtonType::category}},
        {"SinJugadores",
         standardPanel().mid(0, 2),
         std::nullopt,
         true,
         {ButtonType::master, ButtonType::systemPicker, ButtonType::playerPicker}},
        {"MarcoAparte",
         {},
         CGRectCodable{500, 10, 120, 40},
         true,
         {ButtonType::master, ButtonType::systemPicker, ButtonType::playerPicker}},
        {"MarcoSobrante",
         standardPanel(),
         CGRectCodable{500, 10, 120, 40},
         true,
         {ButtonType::master, ButtonType::systemPicker, ButtonType::playerPicker}},
    };
    for (const auto& row : rows) {
        writePanel(row.name, row.buttons, row.masterFrame);
        const QByteArray before = readWholeFile(panelPath(row.name)).value();
        auto model = makeModel(row.name);
        model->reloadCurrentLayout();
        flushSaves();
        EXPECT_EQ(typesOf(model->buttons()), row.types) << row.name;
        const QByteArray after = readWholeFile(panelPath(row.name)).value();
        EXPECT_EQ(after != before, row.rewritten) << row.name;
        EXPECT_FALSE(readPanel(row.name)->masterButtonFrame.has_value()) << row.name;
        EXPECT_EQ(typesOf(savedButtons(row.name)), row.types) << row.name;
        EXPECT_EQ(model->buttonsLoadedForLayoutName(), QString(row.name));
    }
    // The separate master frame places the master of a file that had none.
    EXPECT_EQ(savedButtons("MarcoAparte")[0].frame, QRectF(500, 10, 120, 40));
    // The players' button added to a panel whose master sits at (300, 72) goes right of it.
    EXPECT_EQ(savedButtons("SinJugadores")[2].frame, QRectF(470, 52, 160, 50));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ButtonPanelFile, LoadingKeepsTheSelectionAndCallsBack)
{
    writePanel("Otro", standardPanel({makeButton("Ataque")}));
    QStringList changed;
    auto model = makeModel("Panel");
    model->onLayoutChanged = [&](const QString& name) { changed << name; };
    const QUuid ghost = QUuid::createUuid();
    model->setSelectedButtonIds({ghost});
    model->loadLayout("Otro");
    EXPECT_EQ(model->currentLayoutName(), "Otro");
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>{ghost});
    EXPECT_EQ(changed, QStringList{"Otro"});
    EXPECT_NE(findTitled(model->buttons(), "Ataque"), nullptr);
}

TEST_F(ButtonPanelFile, MissingPanelIsCreatedQuietly)
{
    auto model = makeModel("default", false);
    model->reloadCurrentLayout();
    EXPECT_EQ(model->buttons().size(), 3);
    EXPECT_EQ(savedButtons("default").size(), 3);
    EXPECT_TRUE(alerts.isEmpty());
}

// Damaged or foreign files: the panel opens with the standard buttons, the user is told once, and
// the file is copied aside before the first edit replaces it.
TEST_F(ButtonPanelFile, UnreadableFilesAreReportedOnceAndCopiedAsideBeforeTheFirstWrite)
{
    const std::pair<const char*, QByteArray> rows[] = {
        {"Vacio", ""},
        {"NoJson", "esto no es json"},
        {"Truncado", R"({"buttons":[{"id":"6D4F)"},
        {"SinFecha", R"({"buttons":[]})"},
        {"TipoDesconocido",
         R"({"buttons":[{"id":"6D4F2C4E-4D7B-4B8E-9A0F-0F4C8C2E1A11","title":"X","type":"laser",)"
         R"("frame":{"originX":0,"originY":0,"width":80,"height":36},"backgroundColor":"#FFF",)"
         R"("foregroundColor":"#000","shape":"roundedRect","fontSize":16}],"createdAt":1})"},
        {"Lista", "[1,2,3]"},
    };
    for (const auto& [name, bytes] : rows) {
        alerts.clear();
        writeBytes(panelPath(name), bytes);
        auto model = makeModel(name);
        model->reloadCurrentLayout();
        EXPECT_EQ(model->buttons().size(), 3) << name;
        EXPECT_EQ(alerts.size(), 1) << name;
        EXPECT_EQ(alerts.value(0).title, "marking.no.se.pudo.cargar.la.botonera") << name;
        EXPECT_EQ(readWholeFile(panelPath(name)).value(), bytes) << "opening wrote " << name;
        // Opening again in the same run does not alert again.
        auto again = makeModel(name);
        again->reloadCurrentLayout();
        EXPECT_EQ(alerts.size(), 1) << name;

        model->addButton(ButtonType::category);
        model->nudgeSelection(1, 0);
        const QStringList copies =
            QDir(panelFolder()).entryList({QString(name) + ".unreadable-*"}, QDir::Files);
        ASSERT_EQ(copies.size(), 1) << name;
        EXPECT_EQ(readWholeFile(panelFolder() + "/" + copies[0]).value(), bytes) << name;
        EXPECT_EQ(savedButtons(name).size(), 4) << name;
    }
}

TEST_F(ButtonPanelFile, OddButOpenablePanels)
{
    ButtonDefinition huge =
        makeButton(QString(10000, u'x'), ButtonType::category, {-5000, -300, 1e12, 1e9});
    ButtonDefinition twin = makeButton("Gemelo");
    ButtonDefinition twinAgain = makeButton("Gemelo 2");
    twinAgain.id = twin.id;
    writePanel("Raro", standardPanel({huge, twin, twinAgain}));
    auto model = makeModel("Raro");
    model->reloadCurrentLayout();
    ASSERT_EQ(model->buttons().size(), 6);
    EXPECT_NE(model->buttons()[4].id, model->buttons()[5].id);
    model->selectButton(model->buttons()[4].id, false);
    model->nudgeSelection(0, 8);
    const QList<ButtonDefinition> saved = savedButtons("Raro");
    EXPECT_EQ(findTitled(saved, "Gemelo")->frame.originY, 128);
    EXPECT_EQ(findTitled(saved, "Gemelo 2")->frame.originY, 120);
    EXPECT_EQ(findButton(saved, huge.id)->title.size(), 10000);
    EXPECT_TRUE(alerts.isEmpty());
}

// The folder stops taking writes (read-only, full): one alert per panel until a save succeeds;
// memory keeps the edits and onLayoutSaved still runs.
TEST_F(ButtonPanelFile, SaveFailuresAreReportedOncePerPanelUntilASaveSucceeds)
{
    writePanel("Panel", standardPanel({makeButton("Ataque")}));
    auto model = loadedModel();
    int saves = 0;
    model->onLayoutSaved = [&] { ++saves; };
    const QString folder = panelFolder();
    ASSERT_TRUE(QDir().rename(folder, folder + ".aparte"));
    writeBytes(folder, "not a folder");

    model->selectButton(findTitled(model->buttons(), "Ataque")->id, false);
    for (int i = 0; i < 5; ++i)
        model->nudgeSelection(1, 0);
    model->addButton(ButtonType::descriptor);
    flushSaves();
    EXPECT_EQ(saves, 6);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, "marking.no.se.pudo.guardar.la.botonera");
    EXPECT_TRUE(alerts[0].message.startsWith("Panel: "));
    EXPECT_EQ(findTitled(model->buttons(), "Ataque")->frame.originX, 45);

    QFile::remove(folder);
    ASSERT_TRUE(QDir().rename(folder + ".aparte", folder));
    model->nudgeSelection(1, 0);
    EXPECT_EQ(findTitled(savedButtons(), "Ataque")->frame.originX, 46);
    EXPECT_EQ(savedButtons().size(), 5);
    EXPECT_EQ(alerts.size(), 1);
    // After a success a new failure is reported again.
    QDir(folder).removeRecursively();
    writeBytes(folder, "not a folder");
    model->nudgeSelection(1, 0);
    flushSaves();
    EXPECT_EQ(alerts.size(), 2);
}

TEST_F(ButtonPanelFile, ReadOnlyFolderKeepsTheOldFile)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    writePanel("Panel", standardPanel({makeButton("Ataque")}));
    const QByteArray before = readWholeFile(panelPath("Panel")).value();
    auto model = loadedModel();
    ASSERT_TRUE(makePanelFolderReadOnly());
    model->addButton(ButtonType::category);
    model->addButton(ButtonType::category);
    flushSaves();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(readWholeFile(panelPath("Panel")).value(), before);
    EXPECT_EQ(model->buttons().size(), 6);
    // A panel that was never saved opens with the standard buttons; its creation fails once.
    auto fresh = makeModel("Nuevo");
    fresh->reloadCurrentLayout();
    fresh->addButton(ButtonType::category);
    flushSaves();
    EXPECT_EQ(fresh->buttons().size(), 4);
    EXPECT_EQ(alerts.size(), 2);
    EXPECT_EQ(panelFolderEntries(), QStringList{"Panel.bt"});
}

TEST_F(ButtonPanelFile, DeleteConfirmationMessage)
{
    writePanel("Panel", standardPanel({makeButton("  Ataque "), makeButton("   ")}));
    auto model = loadedModel();
    const QString generic = localizedAppString("marking.eliminar.boton.confirm.generico");
    EXPECT_EQ(model->deleteConfirmationMessage(), generic);
    model->setPendingContextDeleteButtonId(model->buttons()[3].id);
    EXPECT_TRUE(model->deleteConfirmationMessage().contains(QString::fromUtf8("Ataque")));
    EXPECT_FALSE(model->deleteConfirmationMessage().contains("%@"));
    EXPECT_FALSE(model->deleteConfirmationMessage().contains("  Ataque"));
    model->setPendingContextDeleteButtonId(model->buttons()[4].id);
    EXPECT_EQ(model->deleteConfirmationMessage(), generic);
    model->setPendingContextDeleteButtonId(QUuid::createUuid());
    EXPECT_EQ(model->deleteConfirmationMessage(), generic);
}

// Writes run off the main thread; ending edit mode, loading and dropping the model wait for them.
TEST_F(ButtonPanelFile, PendingWritesLandWhenEditingEndsAndWhenTheModelGoes)
{
    auto rawButtons = [this](const QString& name) {
        return ButtonLayoutSnapshot::fromJson(
                   parseJsonDocument(readWholeFile(panelPath(name)).value()))
            .buttons;
    };
    writePanel("Panel", standardPanel({makeButton("Ataque")}));
    auto model = loadedModel();
    int saves = 0;
    model->onLayoutSaved = [&] { ++saves; };
    model->selectButton(model->buttons()[3].id, false);
    for (int i = 0; i < 30; ++i)
        model->nudgeSelection(1, 0);
    model->setEditingMode(false);
    EXPECT_EQ(rawButtons("Panel")[3].frame.originX, 70);
    EXPECT_EQ(saves, 30); // one callback per save, also for writes a newer one replaced

    model->setEditingMode(true);
    model->nudgeSelection(0, 5);
    model->loadLayout("Otro"); // waits for the write of "Panel" before reading
    EXPECT_EQ(rawButtons("Panel")[3].frame.originY, 125);

    auto other = makeModel("Tercero");
    other->setButtons(standardPanel({makeButton("Defensa")}));
    other->saveCurrentLayout();
    other->flushPendingSaves();
    EXPECT_EQ(rawButtons("Tercero").size(), 4);
    other->nudgeSelection(1, 1); // nothing selected: no save
    other->setButtons(standardPanel());
    other->saveCurrentLayout();
    other.reset();
    EXPECT_EQ(rawButtons("Tercero").size(), 3);
}

// A damaged panel whose name is long: its copy's name is shortened to fit the folder, and only
// then is the panel written.
TEST_F(ButtonPanelFile, ADamagedPanelWithALongNameIsCopiedBeforeItIsReplaced)
{
    const QString name = QString(120, QChar(0x00F1)); // 240 bytes
    writeBytes(panelPath(name), "esto no es json");
    auto model = makeModel(name);
    model->reloadCurrentLayout();
    model->addButton(ButtonType::category);
    flushSaves();
    QStringList copies;
    for (const QString& entry : panelFolderEntries())
        if (isUnreadableCopyName(entry))
            copies << entry;
    ASSERT_EQ(copies.size(), 1);
    EXPECT_LE(copies[0].toUtf8().size(), 255);
    EXPECT_EQ(readWholeFile(panelFolder() + "/" + copies[0]).value(), "esto no es json");
    EXPECT_EQ(savedButtons(name).size(), 4);
}

// When no copy can be made, the damaged panel stays as it is: edits live in memory, and the
// failure is said once.
TEST_F(ButtonPanelFile, ADamagedPanelThatCannotBeCopiedIsKept)
{
    writeBytes(panelPath("Panel"), "esto no es json");
    // Every name a copy could take in the next seconds is taken.
    // Twenty seconds of names, so that a slow machine (sanitizers, a loaded host) still saves
    // within them; a run slower than that cannot show the rule and says so.
    constexpr int kBlockedSeconds = 20;
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second < kBlockedSeconds; ++second) {
        const QString stamp = now.addSecs(second).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        for (int number = 1; number <= 999; ++number)
            QDir().mkpath(panelFolder() + "/Panel.unreadable-" + stamp +
                          (number == 1 ? QString() : QStringLiteral("-%1").arg(number)) + ".bt");
    }
    auto model = makeModel("Panel");
    model->reloadCurrentLayout();
    for (int i = 0; i < 3; ++i)
        model->addButton(ButtonType::category);
    flushSaves();
    if (QDateTime::currentDateTime() >= now.addSecs(kBlockedSeconds))
        GTEST_SKIP() << "the saves ran after the names held free again";
    EXPECT_EQ(model->buttons().size(), 6);
    EXPECT_EQ(readWholeFile(panelPath("Panel")).value(), "esto no es json");
    QStringList titles;
    for (const auto& alert : alerts)
        titles << alert.title;
    EXPECT_EQ(titles.count("app.no.se.pudo.apartar.un.archivo.ilegible"), 1) << titles.join(", ").toStdString();
    EXPECT_EQ(titles.count("marking.no.se.pudo.guardar.la.botonera"), 1) << titles.join(", ").toStdString();
}

// A named pipe in place of a panel, of the rosters or of a panel picked for import is refused at
// once: nothing waits for a writer that never comes, and nothing is written over it.
TEST_F(ButtonPanelFile, PipesInPlaceOfPanelFilesAreRefusedWithoutWaiting)
{
    NamedPipe panel(panelPath("Tubo"));
    ASSERT_TRUE(panel.made());
    auto model = makeModel("Tubo");
    model->reloadCurrentLayout();
    EXPECT_EQ(model->buttons().size(), 3);
    model->addButton(ButtonType::category);
    flushSaves();
    EXPECT_FALSE(isRegularFile(panelPath("Tubo")));
    EXPECT_FALSE(panel.releasedAReader());
    EXPECT_FALSE(alerts.isEmpty());
}

// Damaged panels of every name length, all with the same bytes and names that start alike: each
// is copied aside before its first save replaces it. A name that leaves no room for the copy's
// suffix is shortened in the copy's name, and no panel's copy is taken for another's.
TEST_F(ButtonPanelFile, DamagedPanelsOfEveryNameLengthAreEachCopiedAsideFirst)
{
    ButtonLayoutSnapshot whole;
    whole.buttons = standardPanel({makeButton("Ataque")});
    whole.createdAt = Date{700000000.0};
    const QByteArray wholeBytes = dumpJsonDocument(whole.toJson());
    QByteArray wrongDate = wholeBytes;
    wrongDate.replace("\"createdAt\":700000000", "\"createdAt\":\"ayer\"");
    ASSERT_NE(wrongDate, wholeBytes);
    const std::pair<const char*, QByteArray> damages[] = {
        {"cut", wholeBytes.left(wholeBytes.size() / 2)},
        {"wrong type at createdAt", wrongDate},
    };
    // Bytes of the name, and the character it repeats before its own last letter.
    const struct {
        int bytes;
        const char* unit;
    } lengths[] = {{10, "a"},  {200, "a"}, {221, "a"}, {222, "a"}, {225, "a"},
                   {230, "a"}, {240, "a"}, {251, "a"}, {252, "a"}, {231, "ñ"},
                   {251, "ñ"}};
    for (const auto& [damage, bytes] : damages) {
        QDir(panelFolder()).removeRecursively();
        QStringList names;
        for (const auto& row : lengths) {
            const QString unit = QString::fromUtf8(row.unit);
            const QString tail = QString(QChar(char16_t(u'A' + names.size())));
            names << unit.repeated((row.bytes - 1) / unit.toUtf8().size()) + tail;
            ASSERT_EQ(names.last().toUtf8().size(), row.bytes);
            writeBytes(panelPath(names.last()), bytes);
        }
        for (const QString& name : names) {
            const std::string context =
                std::string(damage) + ", " + std::to_string(name.toUtf8().size()) + " bytes";
            auto model = makeModel(name);
            model->reloadCurrentLayout();
            model->addButton(ButtonType::category);
            flushSaves();
            EXPECT_EQ(savedButtons(name).size(), 4) << context;
        }
        QStringList copies;
        for (const QString& entry : panelFolderEntries()) {
            if (!isUnreadableCopyName(entry))
                continue;
            copies << entry;
            EXPECT_LE(entry.toUtf8().size(), kMaximumFileNameBytes) << entry.toStdString();
            EXPECT_EQ(readWholeFile(panelFolder() + "/" + entry).value(), bytes) << damage;
        }
        EXPECT_EQ(copies.size(), names.size()) << damage;
        // Each name's own copy starts with as much of its name as fits.
        for (const QString& name : names) {
            const bool found = std::any_of(copies.begin(), copies.end(), [&](const QString& c) {
                return c.startsWith(name.left(100)) && c.endsWith(".bt");
            });
            EXPECT_TRUE(found) << name.toUtf8().size();
        }
    }
}

// A model whose name is not the one its file lists under leads to another panel's file: loaded
// or not, its saves are refused as a taken name and that panel's bytes stay. A name whose file
// was free makes it and goes on saving to it.
TEST_F(ButtonPanelFile, ANameThatLeadsToAnotherPanelsFileIsTaken)
{
    const QString nul(QChar(0));
    const struct {
        const char* label;
        QString name;
        bool loadsFirst;
    } rows[] = {
        {"NUL inside", "Bue" + nul + "na", false},
        {"NUL inside, loaded", "Bue" + nul + "na", true},
        {"extension then NUL", "Buena.bt" + nul + ".x", false},
        {"extension then NUL, loaded", "Buena.bt" + nul + ".x", true},
        {"own extension", "Buena.bt", false},
        {"other extension", "Buena.x", true},
        {"trailing space", "Buena ", false},
        {"line separator", QString::fromUtf8("Bue\u2028na"), true},
    };
    for (const auto& row : rows) {
        alerts.clear();
        QDir(panelFolder()).removeRecursively();
        writePanel("Buena", standardPanel({makeButton("Propia")}));
        const QByteArray before = readWholeFile(panelPath("Buena")).value();
        ASSERT_EQ(panelPath(row.name), panelPath("Buena")) << row.label;
        auto model = makeModel(row.name);
        if (row.loadsFirst)
            model->reloadCurrentLayout();
        model->setButtons(standardPanel({makeButton("Ajena")}));
        model->saveCurrentLayout();
        model->addButton(ButtonType::category);
        flushSaves();
        EXPECT_EQ(readWholeFile(panelPath("Buena")).value(), before) << row.label;
        ASSERT_EQ(alerts.size(), 1) << row.label;
        EXPECT_EQ(alerts[0].title, "marking.no.se.pudo.guardar.la.botonera") << row.label;
        EXPECT_TRUE(alerts[0].message.endsWith(
            localizedAppString("app.ya.existe.un.elemento.con.ese.nombre")))
            << row.label << " " << alerts[0].message.toStdString();
        EXPECT_EQ(panelFolderEntries(), QStringList{"Buena.bt"}) << row.label;
    }

    // Nothing lay there: the model makes the file and keeps saving to it; the panel itself
    // saves as ever.
    QDir(panelFolder()).removeRecursively();
    QDir().mkpath(panelFolder());
    alerts.clear();
    auto maker = makeModel("Nue" + nul + "va");
    maker->setButtons(standardPanel());
    maker->saveCurrentLayout();
    flushSaves();
    maker->addButton(ButtonType::category);
    flushSaves();
    EXPECT_EQ(savedButtons("Nueva").size(), 4);
    auto own = loadedModel("Nueva");
    own->addButton(ButtonType::category);
    flushSaves();
    EXPECT_EQ(savedButtons("Nueva").size(), 5);
    EXPECT_TRUE(alerts.isEmpty());
}
