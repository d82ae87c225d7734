#include "StoreTestSupport.h"

#include "model/ButtonLayoutSnapshot.h"
#include "model/EditorProjectSnapshot.h"

namespace {

class FolderStore : public StoreFixture {};

TEST_F(FolderStore, MakesTheDataFolders)
{
    store();
    for (const char* name : {"Analisis", "Produccion", "Botonera"})
        EXPECT_TRUE(QFileInfo(dataRoot + "/" + name).isDir()) << name;
    EXPECT_TRUE(defaults->boolValue("quillmere.storage.migratedInternalToAppSupport.v1"));
    EXPECT_TRUE(defaults->boolValue("quillmere.storage.embeddedSidecarsIntoPr.v1"));
}

TEST_F(FolderStore, InternalFoldersMoveOrMergeOnce)
{
    writeFile(dataRoot + "/Layouts/overlay-style.json", "legacy");
    writeFile(dataRoot + "/Playbooks/a.qmplaybook", "legacy a");
    writeFile(dataRoot + "/Playbooks/b.qmplaybook", "legacy b");
    writeFile(internalRoot + "/Playbooks/a.qmplaybook", "current a");
    QDir().mkpath(dataRoot + "/Editor");
    store();
    EXPECT_EQ(readFile(internalRoot + "/Layouts/overlay-style.json"), "legacy");
    EXPECT_EQ(readFile(internalRoot + "/Playbooks/a.qmplaybook"), "current a");
    EXPECT_EQ(readFile(internalRoot + "/Playbooks/b.qmplaybook"), "legacy b");
    for (const char* name : {"Layouts", "Playbooks", "Editor"})
        EXPECT_FALSE(QFileInfo::exists(dataRoot + "/" + name)) << name;
    restartStore();
    writeFile(dataRoot + "/Layouts/late.json", "late");
    store();
    EXPECT_TRUE(QFile::exists(dataRoot + "/Layouts/late.json"));
}

TEST_F(FolderStore, SettingsFilesAreWrittenWholeAndBadOnesKept)
{
    OverlayStyleSettings style;
    style.textSize = 21;
    store().saveOverlayStyle(style);
    const QString path = internalRoot + "/Layouts/overlay-style.json";
    EXPECT_EQ(OverlayStyleSettings::fromJson(parseJsonDocument(readFile(path))), style);
    writeFile(path, "{\"textSize\":");
    store().saveOverlayStyle(style);
    EXPECT_EQ(namesIn(internalRoot + "/Layouts").size(), 2);
    ExportPreferences preferences;
    preferences.defaultDestinationPath = "/tmp/x";
    store().saveExportPreferences(preferences);
    EXPECT_EQ(ExportPreferences::fromJson(
                  parseJsonDocument(readFile(internalRoot + "/Layouts/export-preferences.json"))),
              preferences);
    style.textSize = std::nan("");
    store().saveOverlayStyle(style);
    ASSERT_FALSE(alerts.isEmpty());
    EXPECT_EQ(englishTitle(alerts.last()), "Could not save the overlay style");
    EXPECT_TRUE(alerts.last().message.startsWith("overlay: "));
}

TEST_F(FolderStore, ButtonPanelListingAndDeletion)
{
    for (const char* name : {"Zona.bt", "ataque.bt", "layout.bt", "Notas.txt", "Defensa.BT"})
        writeFile(dataRoot + "/Botonera/" + name, R"({"buttons":[],"createdAt":0})");
    EXPECT_EQ(store().listButtonLayouts(), (QStringList{"Zona", "ataque"}));
    EXPECT_FALSE(QFile::exists(dataRoot + "/Botonera/layout.bt"));
    writeFile(dataRoot + "/Botonera/Ataque 2.bt", "{}");
    store().deleteButtonLayout("Ataque 2.1", dataRoot + "/Botonera/Ataque 2.bt");
    EXPECT_TRUE(QFile::exists(dataRoot + "/Botonera/Ataque 2.bt"));
    store().deleteButtonLayout("Ataque 2.0");
    EXPECT_FALSE(QFile::exists(dataRoot + "/Botonera/Ataque 2.bt"));
    store().deleteButtonLayout("nada");
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(FolderStore, TheTemplatePanelIsInstalledQuietlyAndKeptWhenReadable)
{
    const auto title = [](const QString& key) { return "T:" + key; };
    store().installDefaultButtonLayoutTemplate(title);
    EXPECT_TRUE(alerts.isEmpty());
    const QString path = dataRoot + QString::fromUtf8("/Botonera/ANÁLISIS DE RENDIMIENTO.bt");
    const auto panel = ButtonLayoutSnapshot::fromJson(parseJsonDocument(readFile(path)));
    ASSERT_EQ(panel.buttons.size(), 8);
    EXPECT_EQ(panel.buttons[0].title, "T:marking.magico");
    EXPECT_EQ(panel.buttons[0].frame, (CGRectCodable{480, 52, 160, 50}));
    EXPECT_EQ(panel.buttons[7].title, "T:marking.falta");
    EXPECT_EQ(panel.buttons[7].frame, (CGRectCodable{188, 186, 136, 50}));
    EXPECT_TRUE(panel.buttons[7].requestsCourtCoordinates);
    const QByteArray installed = readFile(path);
    store().installDefaultButtonLayoutTemplate(title);
    EXPECT_EQ(readFile(path), installed);
    const QByteArray half = installed.left(installed.size() / 2);
    writeFile(path, half);
    store().installDefaultButtonLayoutTemplate(title);
    ASSERT_EQ(alerts.size(), 2); // the load failure and the copy set aside
    EXPECT_EQ(englishTitle(alerts[0]), "Could not load the button panel");
    EXPECT_EQ(namesIn(dataRoot + "/Botonera").size(), 2);
    EXPECT_NO_THROW(ButtonLayoutSnapshot::fromJson(parseJsonDocument(readFile(path))));
}

EditorProjectSnapshot makeProject(const QString& name, double updated)
{
    EditorProjectSnapshot project;
    project.id = QUuid::createUuid();
    project.name = name;
    project.createdAt = Date{1};
    project.updatedAt = Date{updated};
    return project;
}

TEST_F(FolderStore, EditorProjectsWithOneNameKeepTheirOwnFiles)
{
    EXPECT_TRUE(store().loadEditorProjects().isEmpty());
    const auto first = makeProject("Final 1.5", 10);
    const auto second = makeProject("Final 1", 20);
    store().saveEditorProject(first);
    store().saveEditorProject(second);
    store().saveEditorProject(first);
    EXPECT_EQ(namesIn(internalRoot + "/Editor"),
              (QStringList{"Final 1 (2).qmedit", "Final 1.qmedit"}));
    EXPECT_EQ(store().editorProjectFileURL(second), internalRoot + "/Editor/Final 1 (2).qmedit");
    writeFile(internalRoot + "/Editor/broken.qmedit", "{");
    writeFile(internalRoot + "/Editor/other.QMEDIT", "{");
    const auto projects = store().loadEditorProjects();
    ASSERT_EQ(projects.size(), 2);
    EXPECT_EQ(projects[0].id, second.id);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(englishTitle(alerts[0]), "Could not load the editor project");
    EXPECT_TRUE(alerts[0].message.startsWith("broken.qmedit: "));
    const QByteArray text = readFile(internalRoot + "/Editor/Final 1.qmedit");
    EXPECT_LT(text.indexOf("\"audioTracks\""), text.indexOf("\"createdAt\""));
}

class SidecarStore : public StoreFixture {
protected:
    void writeFreezeFrames(const QUuid& markId, const QList<qint64>& times)
    {
        Json events = Json::array();
        for (qint64 time : times) {
            FreezeFrameEvent event;
            event.id = QUuid::createUuid();
            event.markId = markId;
            event.timestampMs = time;
            event.durationMs = 2000;
            events.push_back(event.toJson());
        }
        writeFile(internalRoot + "/FreezeFrames/freezeframes_" + uuidText(markId) + ".json",
                  dumpJsonDocument(events));
    }

    static QList<qint64> outputTimes(const ProductionItem& item)
    {
        QList<qint64> times;
        if (item.detailedEdit)
            for (const auto& frame : item.detailedEdit->freezeFrames)
                times.append(frame.outputTimeMs);
        return times;
    }
};

TEST_F(SidecarStore, FreezeFramesMapToTheClipsOutputTime)
{
    const Mark mark = makeMark(QUuid::createUuid(), 1000, 4000);
    writeFreezeFrames(mark.id, {1000, 3000, 2000});
    auto withOverrides = makeClipItem(mark.id);
    withOverrides.overrideInMs = 1500;
    withOverrides.overrideOutMs = 2500;
    const auto plain = makeClipItem(mark.id);
    const auto items = store().embedLegacyFreezeFrames({withOverrides, plain}, {mark});
    EXPECT_EQ(outputTimes(items[0]), (QList<qint64>{0, 500, 1000}));
    // A clip without overrides spans its mark instead of piling every frame at 0.
    EXPECT_EQ(outputTimes(items[1]), (QList<qint64>{0, 1000, 2000}));
    const auto unknownRange = store().embedLegacyFreezeFrames({plain}, {});
    EXPECT_FALSE(unknownRange[0].detailedEdit);
}

TEST_F(SidecarStore, TheMigrationEmbedsWritesAndRemovesSidecarsOnce)
{
    const Mark mark = makeMark(QUuid::createUuid(), 0, 5000);
    writeFreezeFrames(mark.id, {1000});
    auto production = makeProduction(QUuid::createUuid());
    production.marks = {mark};
    production.manualLists[0].items = {makeClipItem(mark.id)};
    writeFile(productionPath("P.PR"), encodedProduction(production));
    writeFile(internalRoot + "/DetailedEdits/detailed_orphan.json", "{}");
    store();
    const auto stored =
        ProductionSnapshot::fromJson(parseJsonDocument(readFile(productionPath("P.PR"))));
    ASSERT_TRUE(stored.manualLists[0].items[0].detailedEdit);
    EXPECT_EQ(stored.manualLists[0].items[0].detailedEdit->freezeFrames[0].outputTimeMs, 1000);
    EXPECT_FALSE(QFileInfo::exists(internalRoot + "/FreezeFrames"));
    EXPECT_TRUE(QFile::exists(internalRoot + "/DetailedEdits/detailed_orphan.json"));
}

// A mark's side file holds the only copy of its frames until an item carries them: a clip whose
// range is unknown keeps an empty edit without them, and the write of its production, made for
// another clip, leaves the file.
TEST_F(SidecarStore, AMarksFramesStayUntilAnItemHoldsThem)
{
    const QUuid markId = QUuid::createUuid();
    writeFreezeFrames(markId, {1000});
    auto production = makeProduction(QUuid::createUuid());
    auto emptyEdit = makeClipItem(markId);
    emptyEdit.detailedEdit = DetailedEditConfig{};
    const auto slowed = makeClipItem(QUuid::createUuid(), 1);
    production.manualLists[0].items = {emptyEdit, slowed};
    writeFile(productionPath("Antigua.pr"), encodedProduction(production));
    DetailedEditConfig slow;
    slow.slowMotion = SlowMotionConfig{100, 900, SlowMotionFactor::half, 50, true, false, true};
    writeFile(internalRoot + "/DetailedEdits/detailed_" + uuidText(slowed.id) + ".json",
              dumpJsonDocument(slow.toJson()));
    store();
    const auto stored = ProductionSnapshot::fromJson(
        parseJsonDocument(readFile(productionPath("Antigua.pr"))));
    ASSERT_TRUE(stored.manualLists[0].items[1].detailedEdit);
    EXPECT_TRUE(stored.manualLists[0].items[1].detailedEdit->slowMotion);
    EXPECT_TRUE(QFile::exists(internalRoot + "/FreezeFrames/freezeframes_" + uuidText(markId) +
                              ".json"));
    EXPECT_EQ(store().loadLegacyFreezeFrames(markId).size(), 1);
}

// A side file that does not decode is kept: the write that embeds the other side files of the
// production removes only what it could read.
TEST_F(SidecarStore, SideFilesThatDoNotDecodeAreKept)
{
    const Mark mark = makeMark(QUuid::createUuid(), 0, 5000);
    const Mark other = makeMark(QUuid::createUuid(), 0, 5000);
    writeFreezeFrames(mark.id, {1000});
    auto production = makeProduction(QUuid::createUuid());
    production.marks = {mark, other};
    auto edited = makeClipItem(other.id);
    DetailedEditConfig edit;
    edit.freezeFrames.append(DetailedFreezeFrame{QUuid::createUuid(), 500, 1000});
    edited.detailedEdit = edit;
    const auto damagedEdit = makeClipItem(mark.id);
    production.manualLists[0].items = {makeClipItem(mark.id), damagedEdit, edited};
    writeFile(productionPath("P.pr"), encodedProduction(production));
    const QString editPath =
        internalRoot + "/DetailedEdits/detailed_" + uuidText(damagedEdit.id) + ".json";
    const QString framesPath =
        internalRoot + "/FreezeFrames/freezeframes_" + uuidText(other.id) + ".json";
    writeFile(editPath, "{\"slowMotion");
    writeFile(framesPath, "[{\"id\"");
    store();
    const auto stored =
        ProductionSnapshot::fromJson(parseJsonDocument(readFile(productionPath("P.pr"))));
    ASSERT_TRUE(stored.manualLists[0].items[0].detailedEdit);
    EXPECT_FALSE(QFileInfo::exists(internalRoot + "/FreezeFrames/freezeframes_" +
                                   uuidText(mark.id) + ".json"));
    EXPECT_EQ(readFile(editPath), QByteArray("{\"slowMotion"));
    EXPECT_EQ(readFile(framesPath), QByteArray("[{\"id\""));
}

} // namespace
