#include "AppStateFixture.h"
#include "RealAppStateFixture.h"

#include <QFile>

namespace {

ButtonDefinition button(ButtonType type, bool courtRequest)
{
    ButtonDefinition definition;
    definition.id = QUuid::createUuid();
    definition.title = QStringLiteral("B");
    definition.type = type;
    definition.requestsCourtCoordinates = courtRequest;
    return definition;
}

ButtonLayoutSnapshot panelOf(QList<ButtonDefinition> buttons)
{
    ButtonLayoutSnapshot layout;
    layout.buttons = std::move(buttons);
    return layout;
}

} // namespace

TEST_F(AppStateTest, OnlyADescriptorButtonRequestsCourtCoordinates)
{
    struct Case {
        const char* name;
        QList<ButtonDefinition> buttons;
        bool requests;
    };
    const QList<Case> cases = {
        {"Descriptor", {button(ButtonType::descriptor, true)}, true},
        {"Categoria", {button(ButtonType::category, true)}, false},
        {"Pickers",
         {button(ButtonType::playerPicker, true), button(ButtonType::systemPicker, true),
          button(ButtonType::master, true)},
         false},
        {"Apagado",
         {button(ButtonType::descriptor, false), button(ButtonType::category, true)},
         false},
        {"Mixto",
         {button(ButtonType::category, false), button(ButtonType::descriptor, true)},
         true},
        {"Vacio", {}, false},
    };
    for (const Case& row : cases)
        storage->writeLayout(QString::fromLatin1(row.name) + ".bt", panelOf(row.buttons));
    AppState& state = makeState();
    for (const Case& row : cases) {
        EXPECT_EQ(state.buttonLayoutRequestsCourtCoordinates(QString::fromLatin1(row.name)),
                  row.requests)
            << row.name;
    }
    EXPECT_TRUE(storage->failures.isEmpty());
}

TEST_F(AppStateTest, PanelNamesLeadToTheirFiles)
{
    // The name is looked up untrimmed; only the file name made from it is cleaned.
    storage->writeLayout("Zona 2.bt", panelOf({button(ButtonType::descriptor, true)}));
    storage->writeLayout("A_B.bt", panelOf({button(ButtonType::descriptor, true)}));
    storage->writeLayout("untitled.bt", panelOf({button(ButtonType::descriptor, true)}));
    AppState& state = makeState();
    for (const char* name : {"Zona 2.1", "  Zona 2  ", "A:B", "A/B", "", "   "})
        EXPECT_TRUE(state.buttonLayoutRequestsCourtCoordinates(name)) << name;
    EXPECT_TRUE(storage->failures.isEmpty());
}

TEST_F(AppStateTest, AnUnreadablePanelIsReportedOncePerFileAndRun)
{
    QFile damaged(QDir(root).filePath("Botonera/Rota.bt"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"buttons\": [");
    damaged.close();
    AppState& state = makeState();
    for (int question = 0; question < 4; ++question)
        EXPECT_FALSE(state.buttonLayoutRequestsCourtCoordinates("Rota"));
    // A panel that went away is reported once too; "default", never saved, is expected.
    for (int question = 0; question < 3; ++question) {
        EXPECT_FALSE(state.buttonLayoutRequestsCourtCoordinates("Borrada"));
        EXPECT_FALSE(state.buttonLayoutRequestsCourtCoordinates("default"));
    }
    ASSERT_EQ(storage->failures.size(), 2);
    EXPECT_EQ(storage->failures[0].title, "marking.no.se.pudo.cargar.la.botonera");
    EXPECT_EQ(storage->failures[0].context, "Rota");
    EXPECT_EQ(storage->failures[1].context, "Borrada");
}

TEST_F(AppStateTest, PreferredPanelNeedsAReadablePanel)
{
    storage->writeLayout("Ataque.bt", panelOf({}));
    AppState& state = makeState();
    const QString key = QStringLiteral("quillmere.marking.preferredButtonLayoutName");
    EXPECT_FALSE(state.preferredButtonLayoutName());
    state.setPreferredButtonLayoutName("  Ataque ");
    EXPECT_EQ(defaults->string(key), "Ataque");
    EXPECT_EQ(state.preferredButtonLayoutName(), "Ataque");
    // A panel without a readable file is not stored, and the preference stays.
    state.setPreferredButtonLayoutName("Falta");
    state.setPreferredButtonLayoutName("   ");
    EXPECT_EQ(defaults->string(key), "Ataque");
    // A stored preference whose panel is gone reads as none but stays stored.
    QFile::remove(QDir(root).filePath("Botonera/Ataque.bt"));
    EXPECT_FALSE(state.preferredButtonLayoutName());
    EXPECT_EQ(defaults->string(key), "Ataque");
    defaults->setString(key, "    ");
    EXPECT_FALSE(state.preferredButtonLayoutName());
    EXPECT_TRUE(storage->failures.isEmpty());
}

TEST_F(RealAppStateTest, CourtRequestOfPanelsSavedByTheRealStore)
{
    QDir().mkpath(store->buttonLayoutFolder());
    const auto writePanel = [&](const QString& name, const QByteArray& bytes) {
        QFile file(store->buttonLayoutFileURL(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    writePanel("Zona 2.1",
               dumpJsonDocument(panelOf({button(ButtonType::descriptor, true)}).toJson()));
    writePanel("Rota", "{\"buttons\": [");
    AppState& state = makeState();
    EXPECT_TRUE(state.buttonLayoutRequestsCourtCoordinates("Zona 2.1"));
    for (int question = 0; question < 3; ++question)
        EXPECT_FALSE(state.buttonLayoutRequestsCourtCoordinates("Rota"));
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, "marking.no.se.pudo.cargar.la.botonera");
    EXPECT_TRUE(alerts[0].message.startsWith("Rota: "));
}
