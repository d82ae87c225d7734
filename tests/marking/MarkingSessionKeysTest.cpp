#include "MarkingStoreFixture.h"
#include "RecordingWindowManager.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

namespace {

using K = PlatformKeyCode;

MarkingKeyPress press(K key, const QString& characters = {}, bool repeat = false)
{
    MarkingKeyPress press;
    press.info.keyCode = int(key);
    press.info.charactersIgnoringModifiers = characters;
    press.info.isARepeat = repeat;
    return press;
}

class MarkingSessionKeys : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        session->setWindowManager(&windows);
        openVideo();
        writePanel("default", {button("Ataque", ButtonType::category, " A ", 2, 1),
                               button("Tiro", ButtonType::descriptor, "t"),
                               button("Inicio", ButtonType::master, "i"),
                               button("Otra", ButtonType::category, "a"),
                               button("Largo", ButtonType::category, "xy"),
                               button("Kappa", ButtonType::category, "k"),
                               button("Sistema", ButtonType::systemPicker, "s"),
                               button("Jugador", ButtonType::playerPicker, "p")});
    }

    bool key(const MarkingKeyPress& keyPress)
    {
        return session->handleKeyEvent(keyPress, model, *store);
    }

    RecordingWindowManager windows;
};

} // namespace

TEST_F(MarkingSessionKeys, TransportKeysByPhysicalKey)
{
    readyPlayer(20.0);
    EXPECT_TRUE(key(press(K::l, "l")));
    EXPECT_EQ(fake().rate(), 2.0);
    EXPECT_TRUE(key(press(K::l, "L", true))); // held and shifted keys act too
    EXPECT_EQ(fake().rate(), 3.0);
    EXPECT_TRUE(key(press(K::j, "j")));
    EXPECT_EQ(fake().rate(), 1.0);
    EXPECT_TRUE(key(press(K::k, "k")));
    EXPECT_EQ(fake().rate(), 0.0);
    EXPECT_TRUE(key(press(K::space, " ")));
    EXPECT_EQ(fake().rate(), 1.0);
    EXPECT_TRUE(key(press(K::m, "m")));
    EXPECT_TRUE(key(press(K::n, "n")));
    EXPECT_EQ(fake().frameSteps, (QList<int>{1, -1}));
    const std::pair<K, double> jumps[] = {
        {K::leftArrow, 15.0}, {K::rightArrow, 25.0}, {K::downArrow, 10.0}, {K::upArrow, 30.0}};
    for (const auto& [arrow, target] : jumps) {
        fake().time = 20.0;
        EXPECT_TRUE(key(press(arrow)));
        EXPECT_EQ(fake().seeks.last().seconds, target);
    }
}

TEST_F(MarkingSessionKeys, WhereKeysAreRefused)
{
    readyPlayer(20.0);
    struct Row {
        const char* name;
        MarkingKeyPress keyPress;
        bool handled;
    };
    MarkingKeyPress command = press(K::l, "l");
    command.info.command = true;
    MarkingKeyPress option = press(K::l, "l");
    option.info.option = true;
    MarkingKeyPress control = press(K::l, "l");
    control.info.control = true;
    MarkingKeyPress shifted = press(K::l, "L");
    shifted.info.shift = true;
    MarkingKeyPress inText = press(K::l, "l");
    inText.focus = MarkingKeyPress::Focus::textInput;
    MarkingKeyPress arrowInTable = press(K::leftArrow);
    arrowInTable.focus = MarkingKeyPress::Focus::itemView;
    MarkingKeyPress spaceInTable = press(K::space, " ");
    spaceInTable.focus = MarkingKeyPress::Focus::itemView;
    QWidget court;
    windows.toggleAuxiliaryWindow(MarkingAuxiliaryWindowKind::courtShotChart);
    MarkingKeyPress inCourtWindow = press(K::l, "l");
    inCourtWindow.window = windows.auxiliaryWindow(MarkingAuxiliaryWindowKind::courtShotChart);
    QWidget diagram;
    windows.keyDiagramWindow = &diagram;
    MarkingKeyPress inDiagram = press(K::l, "l");
    inDiagram.window = &diagram;
    const Row rows[] = {
        {"command", command, false},
        {"option", option, false},
        {"control", control, false},
        {"shift", shifted, true},
        {"text field", inText, false},
        {"arrow in a table", arrowInTable, false},
        {"space in a table", spaceInTable, true},
        {"court window", inCourtWindow, false},
        {"diagram window", inDiagram, false},
        {"return", press(K::returnKey, "\r"), false},
        {"no characters", MarkingKeyPress(), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(key(row.keyPress), row.handled) << row.name;
}

TEST_F(MarkingSessionKeys, PanelEditingSwallowsKAndSpaceOnly)
{
    readyPlayer(20.0);
    session->setIsButtonPanelEditingMode(true);
    EXPECT_TRUE(key(press(K::k, "k")));
    EXPECT_TRUE(key(press(K::space, " ")));
    EXPECT_EQ(fake().rate(), 0.0);
    EXPECT_FALSE(key(press(K::l, "l")));
    EXPECT_FALSE(key(press(K::leftArrow)));
    EXPECT_FALSE(key(press(K::escape)));
    EXPECT_FALSE(key(press(K::a, "a")));
    EXPECT_TRUE(model.actions().isEmpty());
}

TEST_F(MarkingSessionKeys, EscapeClosesOneThingAtATime)
{
    model.setActions({"00:01 → 00:02 – Ataque"});
    model.selectAction(0);
    model.setIsEditingAction(true);
    session->setShowingTrimEditor(true);
    session->setShowingNotesEditor(true);
    EXPECT_TRUE(key(press(K::escape)));
    EXPECT_FALSE(session->showingTrimEditor());
    EXPECT_TRUE(model.isEditingAction());
    EXPECT_TRUE(key(press(K::escape)));
    EXPECT_FALSE(model.isEditingAction());
    EXPECT_TRUE(session->showingNotesEditor());
    EXPECT_TRUE(key(press(K::escape)));
    EXPECT_FALSE(session->showingNotesEditor());
    EXPECT_FALSE(key(press(K::escape)));
}

TEST_F(MarkingSessionKeys, NtildeOpensTheNoteOfTheLastAction)
{
    EXPECT_TRUE(key(press(K::semicolon, "ñ")));
    EXPECT_FALSE(session->showingNotesEditor());
    model.setActions({"00:01 – A", "00:05 – B"});
    EXPECT_TRUE(key(press(K::semicolon, "Ñ")));
    EXPECT_EQ(model.selectedActionIndex(), 1);
    EXPECT_TRUE(session->showingNotesEditor());
}

TEST_F(MarkingSessionKeys, ShortcutsMarkLikeTheirButtons)
{
    readyPlayer(10.0);
    EXPECT_TRUE(key(press(K::i, "i")));
    fake().time = 14.0;
    EXPECT_TRUE(key(press(K::a, "A"))); // " A " matches a, the first of two buttons
    ASSERT_EQ(store->marks().size(), 1);
    EXPECT_EQ(store->categories().first().name, QString("Ataque"));
    EXPECT_EQ(store->marks()[0].tInMs, 10000);
    EXPECT_EQ(store->marks()[0].tOutMs, 14000);
    EXPECT_TRUE(key(press(K::t, "t")));
    EXPECT_EQ(store->marks()[0].descriptorIds.size(), 1);
    EXPECT_FALSE(key(press(K::x, "x"))); // two-letter shortcuts never fire
    EXPECT_EQ(fake().rate(), 0.0);
    EXPECT_TRUE(key(press(K::k, "k"))); // K is a transport key
    EXPECT_EQ(fake().rate(), 1.0);
    EXPECT_EQ(store->categories().size(), 1);
}

TEST_F(MarkingSessionKeys, PickerShortcutsAndTheirGates)
{
    readyPlayer(10.0);
    EXPECT_TRUE(key(press(K::s, "s")));
    EXPECT_EQ(model.markingFlowBanner(), MarkingViewModel::bannerMarkStartFirst);
    EXPECT_FALSE(session->systemPickerContext());
    EXPECT_TRUE(key(press(K::p, "p")));
    EXPECT_EQ(model.markingFlowBanner(), MarkingViewModel::bannerChooseSystemFirst);
    EXPECT_FALSE(session->playerPickerContext());

    key(press(K::i, "i"));
    fake().setRate(2.0);
    EXPECT_TRUE(key(press(K::s, "s")));
    ASSERT_TRUE(session->systemPickerContext());
    EXPECT_EQ(fake().rate(), 0.0);
    const QUuid first = session->systemPickerContext()->id;
    key(press(K::s, "s"));
    EXPECT_NE(session->systemPickerContext()->id, first);

    ButtonDefinition disabled = button("Sistema", ButtonType::systemPicker, "s");
    disabled.isEnabled = false;
    writePanel("default", {disabled});
    session->setSystemPickerContext(std::nullopt);
    EXPECT_TRUE(key(press(K::s, "s")));
    EXPECT_FALSE(session->systemPickerContext());
}

TEST_F(MarkingSessionKeys, ACategoryShortcutWhileTheVideoLoadsWaitsWithItsLead)
{
    session->attachPlayerObservers(*store);
    key(press(K::i, "i"));
    EXPECT_TRUE(key(press(K::a, "a")));
    ASSERT_TRUE(session->pendingMarkTimeCapture());
    EXPECT_EQ(session->pendingMarkTimeCapture()->markLead, (MarkingViewModel::MarkLead{2, 1}));
    EXPECT_EQ(model.currentCategory(), QString("Ataque"));
}

TEST_F(MarkingSessionKeys, TheLiveLayoutModelWinsOverTheFile)
{
    CountedLayoutModel layout(*persistence);
    layout.model->setButtons({button("EnVivo", ButtonType::master, "v")});
    session->buttonPanelLayoutModel = layout.model;
    EXPECT_TRUE(key(press(K::v, "v")));
    EXPECT_EQ(model.actions().size(), 1);
    layout.model->setCurrentLayoutName("otro");
    EXPECT_FALSE(key(press(K::v, "v")));
}

// An unreadable panel must not raise an alert on every key press.
TEST_F(MarkingSessionKeys, AnUnreadablePanelIsReportedOncePerFileAndRun)
{
    int alerts = 0;
    QObject receiver;
    notifications.observe(PersistenceNotification::didFail, &receiver,
                          [&](const QVariantMap&) { ++alerts; });
    QFile file(store->buttonLayoutFileUrl("default").toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{ damaged");
    file.close();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(key(press(K::a, "a")));
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(store->persistenceFailureAlert()->title, MarkingWorkspaceSession::panelFailureTitle);

    // A missing panel is silent.
    QFile::remove(store->buttonLayoutFileUrl("default").toLocalFile());
    EXPECT_FALSE(key(press(K::a, "a")));
    EXPECT_EQ(alerts, 1);
}

// A panel written by a newer version (a button type this one does not know) is unreadable too:
// reported once, and its keys pass.
TEST_F(MarkingSessionKeys, ANewerPanelIsReportedOnceAndItsKeysPass)
{
    int alerts = 0;
    QObject receiver;
    notifications.observe(PersistenceNotification::didFail, &receiver,
                          [&](const QVariantMap&) { ++alerts; });
    Json newer = Json::parse(R"({"buttons": [{"id": "5B1D2A5E-6C53-4C1E-9C8C-7A3B2D1E0F11",
        "title": "Rueda", "type": "wheel", "frame": {"originX": 0, "originY": 0, "width": 80,
        "height": 40}, "backgroundColor": "#000000", "foregroundColor": "#FFFFFF",
        "shape": "capsule", "shortcut": "a", "fontSize": 16}], "createdAt": 1})");
    QFile file(store->buttonLayoutFileUrl("default").toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::fromStdString(newer.dump()));
    file.close();
    EXPECT_FALSE(key(press(K::a, "a")));
    EXPECT_FALSE(key(press(K::a, "a")));
    EXPECT_EQ(alerts, 1);
    EXPECT_TRUE(model.actions().isEmpty());
}

TEST_F(MarkingSessionKeys, CourtPanelKeys)
{
    readyPlayer(0.0, 600.0);
    const CategoryList categories = {Category{QUuid::createUuid(), "Tiro", "#FFFFFF"}};
    MarkList marks;
    for (const qint64 in : {10000, 20000, 30000})
        marks.append(makeTestMark(categories[0].id, in, in + 2000));
    const QList<QUuid> shots = {marks[0].id, marks[1].id, marks[2].id};
    auto court = [&](const MarkingKeyPress& keyPress, const QList<QUuid>& shotIds) {
        return session->handleCourtPanelKeyDown(keyPress, model, *store, shotIds, marks);
    };
    session->courtShotPlaylistOnMarkFocused = [](const QUuid&) {};
    EXPECT_TRUE(court(press(K::h, "h"), shots));
    EXPECT_EQ(session->courtShotPlaylistCursor(), 0);
    EXPECT_EQ(fake().seeks.last().seconds, 10.0);
    EXPECT_TRUE(court(press(K::h, "h"), shots));
    EXPECT_EQ(session->courtShotPlaylistCursor(), 1);
    EXPECT_FALSE(court(press(K::g, "g", true), shots)); // held G steps once
    EXPECT_EQ(session->courtShotPlaylistCursor(), 1);
    const qsizetype steps = fake().frameSteps.size();
    EXPECT_TRUE(court(press(K::m, "m", true), shots)); // held M keeps stepping
    EXPECT_EQ(fake().frameSteps.size(), steps + 1);
    EXPECT_FALSE(court(press(K::l, "l", true), shots));

    // Without shots and without a selection, H does nothing but is taken.
    session->clearCourtShotPlaylist();
    const qsizetype seeks = fake().seeks.size();
    EXPECT_TRUE(court(press(K::h, "h"), {}));
    EXPECT_EQ(fake().seeks.size(), seeks);
    // With a selection it steps the action list.
    model.setActions({"00:05 – A", "00:09 – B"});
    model.selectAction(0);
    EXPECT_TRUE(court(press(K::h, "h"), {}));
    EXPECT_EQ(model.selectedActionIndex(), 1);
    EXPECT_EQ(fake().seeks.last().seconds, 9.0);
}

// The monitor takes keys from the application as the shell will deliver them.
TEST_F(MarkingSessionKeys, TheMonitorSeesQtKeyEventsUntilRemoved)
{
    readyPlayer(20.0);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    auto* spin = new QSpinBox(&window);
    auto* list = new QListWidget(&window);
    auto* plain = new QWidget(&window);
    layout->addWidget(field);
    layout->addWidget(spin);
    layout->addWidget(list);
    layout->addWidget(plain);
    window.show();
    session->installKeyMonitor(model, *store);
    session->installKeyMonitor(model, *store); // a second install keeps the first
    ASSERT_TRUE(session->hasKeyMonitor());

    QTest::keyClick(plain, Qt::Key_L);
    EXPECT_EQ(fake().rate(), 2.0);
    QTest::keyClick(field, Qt::Key_L);
    EXPECT_EQ(field->text(), QString("l"));
    EXPECT_EQ(fake().rate(), 2.0);
    QTest::keyClick(spin, Qt::Key_K);
    EXPECT_EQ(fake().rate(), 2.0);
    QTest::keyClick(plain, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(fake().rate(), 2.0);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(fake().rate(), 0.0);
    fake().time = 20.0;
    const qsizetype seeks = fake().seeks.size();
    QTest::keyClick(list, Qt::Key_Left);
    EXPECT_EQ(fake().seeks.size(), seeks);
    QTest::keyClick(plain, Qt::Key_Left);
    EXPECT_EQ(fake().seeks.size(), seeks + 1);

    session->removeKeyMonitor();
    QTest::keyClick(plain, Qt::Key_L);
    EXPECT_EQ(fake().rate(), 0.0);
}

// After the shell rebuilds its content, the old session must not keep taking keys.
TEST_F(MarkingSessionKeys, ADestroyedSessionLeavesNoMonitorOrObservers)
{
    readyPlayer(20.0);
    session->installKeyMonitor(model, *store);
    EXPECT_EQ(fake().tickObserverCount(), 1);
    session.reset();
    EXPECT_EQ(fake().tickObserverCount(), 0);
    EXPECT_EQ(fake().endObserverCount(), 0);

    MarkingWorkspaceSession second(*defaults, notifications);
    second.installKeyMonitor(model, *store);
    QWidget plain;
    plain.show();
    QTest::keyClick(&plain, Qt::Key_L);
    EXPECT_EQ(fake().rates.count(2.0), 1); // one session, one step
    session = std::make_unique<MarkingWorkspaceSession>(*defaults, notifications);
}
