// The send sheet over the service: the lists ticked go to the tablet pressed, and the package
// prepared while the sheet is open is the one that goes.

#include "WiFiTransferServiceFixture.h"

#include "support/ScopedInterfaceLanguage.h"

namespace {
// The lists of `production` offered by the sheet, and a builder that keeps the asked lists as
// the store's would (lists are looked up at the moment of the press).
struct SheetLists {
    ProductionSnapshot production;
    QList<WiFiSendableProductionList> offered;
    int builds = 0;
    WiFiSendToiPadSheet::SnapshotBuilder builder()
    {
        return [this](const QList<QUuid>& ids) -> std::optional<ProductionSnapshot> {
            ++builds;
            ProductionSnapshot kept = production;
            kept.manualLists.clear();
            for (const ProductionList& list : production.manualLists)
                if (ids.contains(list.id) && !list.items.isEmpty())
                    kept.manualLists.append(list);
            if (kept.manualLists.isEmpty())
                return std::nullopt;
            return kept;
        };
    }
    explicit SheetLists(ProductionSnapshot p)
        : production(std::move(p)), offered(offeredLists(production))
    {
    }
    // The tablet's line for the package of these lists as the production stands now.
    QString resourceLine(const QList<int>& chosen)
    {
        QList<QUuid> ids;
        for (int i : chosen)
            ids.append(production.manualLists[i].id);
        const int counted = builds;
        const QByteArray package = *PersistenceManager::buildIPadProductionPackage(*builder()(ids));
        builds = counted;
        return QStringLiteral("quillmere-production.json %1 %2").arg(package.size()).arg(digest(package));
    }
};

// The resources the tablet received, in order, as "name size digest".
QStringList receivedResources(const TabletSimulatorProcess& tablet)
{
    QStringList found;
    for (const QString& line : tablet.lines())
        if (line.startsWith(u"resource "))
            found.append(line.mid(9));
    return found;
}
} // namespace

TEST_F(WiFiTransferSendTest, TheSheetSendsTheTickedListsToThePressedTablet)
{
    SheetLists lists(sendableProduction(3, 2));
    WiFiSendToiPadSheet sheet(&service(), lists.offered, lists.builder());
    sheet.show();
    EXPECT_TRUE(service().isBrowsing());
    EXPECT_EQ(sheet.summaryText(), QStringLiteral("3 listas · 6 clips seleccionados"));
    auto first = advertisingTablet({}, QStringLiteral("iPad de Ana"));
    auto second = advertisingTablet({}, QStringLiteral("iPad de Luis"));
    QPushButton* row = sheet.tabletRow(QStringLiteral("iPad de Luis"));
    ASSERT_TRUE(row && sheet.tabletRow(QStringLiteral("iPad de Ana")));

    sheet.findChild<QPushButton*>(QStringLiteral("selectNoLists"))->click();
    EXPECT_EQ(sheet.summaryText(), QStringLiteral("Selecciona al menos una lista."));
    EXPECT_FALSE(row->isEnabled());
    sheet.findChild<QPushButton*>(QStringLiteral("selectAllLists"))->click();
    EXPECT_TRUE(row->isEnabled());

    // One list lost its clip after the sheet was built, and the store said so.
    lists.production.manualLists[2].items.clear();
    sheet.productionChanged();
    row->click();
    EXPECT_FALSE(service().isSendingToiPad());
    EXPECT_EQ(service().lastTransferStatus(),
              QStringLiteral("Solo 2 de 3 listas tienen clips con marcas válidas."));
    auto* status = sheet.findChild<QLabel*>(QStringLiteral("transferStatus"));
    EXPECT_TRUE(status->isVisibleTo(&sheet));
    EXPECT_FALSE(shownRed(status));

    // Untick the lost one: the two left go.
    auto checks = sheet.findChildren<QCheckBox*>();
    ASSERT_EQ(checks.size(), 3);
    checks[2]->click();
    EXPECT_EQ(sheet.summaryText(), QStringLiteral("2 listas · 4 clips seleccionados"));
    row->click();
    EXPECT_TRUE(service().isSendingToiPad());
    EXPECT_FALSE(sheet.findChild<QPushButton*>(QStringLiteral("tabletRow")) &&
                 sheet.tabletRow(QStringLiteral("iPad de Ana"))->isVisibleTo(&sheet));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service().isSendingToiPad(); }, 20000));
    EXPECT_EQ(status->text(), QStringLiteral("Listas enviadas a iPad de Luis."));
    EXPECT_TRUE(second.process->waitForLine(QStringLiteral("resource quillmere-production.json")));
    EXPECT_FALSE(first.process->waitForLine(QStringLiteral("invitation"), 50));
    sheet.dismiss();
    EXPECT_FALSE(service().isBrowsing());
    EXPECT_TRUE(service().discoverediPadPeers().isEmpty());
}

TEST_F(WiFiTransferSendTest, TheSelectionSummaryReadsInTheInterfacesLanguageWithSingulars)
{
    ProductionSnapshot production = sendableProduction(2, 3);
    production.manualLists[1].items.resize(1);
    SheetLists lists(production);
    struct Case {
        QuillmereLanguagePreference language;
        QString both;
        QString one;
        QString none;
    };
    const QList<Case> cases{
        {QuillmereLanguagePreference::spanish, QStringLiteral("2 listas · 4 clips seleccionados"),
         QStringLiteral("1 lista · 1 clip seleccionado"),
         QStringLiteral("Selecciona al menos una lista.")},
        {QuillmereLanguagePreference::english, QStringLiteral("2 lists · 4 clips selected"),
         QStringLiteral("1 list · 1 clip selected"), QStringLiteral("Select at least one list.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.language).toStdString());
        ScopedInterfaceLanguage language(c.language);
        WiFiSendToiPadSheet sheet(&service(), lists.offered, lists.builder());
        sheet.show();
        auto* summary = sheet.findChild<QLabel*>(QStringLiteral("selectionSummary"));
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->text(), c.both);
        const auto checks = sheet.findChildren<QCheckBox*>();
        ASSERT_EQ(checks.size(), 2);
        checks[0]->click();
        EXPECT_EQ(summary->text(), c.one);
        checks[1]->click();
        EXPECT_EQ(summary->text(), c.none);
        sheet.dismiss();
    }
}

TEST_F(WiFiTransferSendTest, AListWhoseMarksAreGoneIsCountedOutBeforeTheSend)
{
    SheetLists lists(sendableProduction(3, 1, {1}));
    WiFiSendToiPadSheet sheet(&service(), lists.offered, lists.builder());
    sheet.show();
    sheet.sendTo(PeerId{QStringLiteral("iPad"), QString(64, u'b')});
    EXPECT_FALSE(service().isSendingToiPad());
    EXPECT_EQ(service().lastTransferStatus(),
              QStringLiteral("Solo 2 de 3 listas tienen clips con marcas válidas."));

    SheetLists none(ProductionSnapshot{});
    WiFiSendToiPadSheet empty(&service(), none.offered, none.builder());
    empty.show();
    EXPECT_FALSE(empty.findChild<QLabel*>(QStringLiteral("selectionSummary")));
}

namespace {
// Lists of two clips each, the first clip large enough that a preparation is still running when
// the choice changes.
ProductionSnapshot slowToPrepare(int lists)
{
    ProductionSnapshot production = sendableProduction(lists, 2);
    production.manualLists[0].items[0].clipDescription = QString(4 * 1024 * 1024, u'x');
    return production;
}
} // namespace

TEST_F(WiFiTransferSendTest, TheSheetSendsThePackagePreparedForTheNewestChoice)
{
    SheetLists lists(slowToPrepare(3));
    WiFiSendToiPadSheet sheet(&service(), lists.offered, lists.builder());
    sheet.show();
    auto tablet = advertisingTablet({});
    QPushButton* row = sheet.tabletRow(QStringLiteral("iPad de prueba"));
    ASSERT_TRUE(row);
    // Answers how many snapshots the press itself took. The sheet prepares again once the send
    // is over, so later counts tell nothing of the press.
    const auto sendAndWait = [&](qsizetype resources) {
        const int before = lists.builds;
        row->click();
        const int builtByThePress = lists.builds - before;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !service().isSendingToiPad(); }, 20000));
        EXPECT_EQ(service().lastTransferStatus(),
                  QStringLiteral("Listas enviadas a iPad de prueba."));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return receivedResources(*tablet.process).size() == resources; }, 5000));
        return builtByThePress;
    };

    // Prepared while the sheet is open: the press builds nothing and the package goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isSendPrepared(); }, 10000));
    EXPECT_EQ(leftTemporaryFolders().size(), 1);
    const int builds = lists.builds;
    EXPECT_EQ(sendAndWait(1), 0);
    EXPECT_EQ(receivedResources(*tablet.process).value(0), lists.resourceLine({0, 1, 2}));

    // Prepared again once the send is over; the choice changes while that runs, and the press
    // comes before the new choice's package is written: only the newest goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lists.builds > builds; }, 5000));
    auto checks = sheet.findChildren<QCheckBox*>();
    ASSERT_EQ(checks.size(), 3);
    checks[0]->click();
    sendAndWait(2);
    EXPECT_EQ(receivedResources(*tablet.process).value(1), lists.resourceLine({1, 2}));

    // A change of the production after its package was written: the changed one goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isSendPrepared(); }, 10000));
    lists.production.manualLists[1].name = QStringLiteral("Defensa");
    sheet.productionChanged();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isSendPrepared(); }, 10000));
    sendAndWait(3);
    EXPECT_EQ(receivedResources(*tablet.process).value(2), lists.resourceLine({1, 2}));
    EXPECT_NE(lists.resourceLine({1, 2}), receivedResources(*tablet.process).value(1));

    // Every package prepared and not sent is gone with its folder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isSendPrepared(); }, 10000));
    sheet.dismiss();
    EXPECT_TRUE(QTest::qWaitFor([&] { return leftTemporaryFolders().isEmpty(); }, 5000))
        << leftTemporaryFolders().join(u' ').toStdString();
}

TEST_F(WiFiTransferSendTest, APreparedFileGoesWithAChangedChoiceAClosedSheetAndTheService)
{
    SheetLists lists(slowToPrepare(2));
    {
        WiFiSendToiPadSheet sheet(&service(), lists.offered, lists.builder());
        sheet.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isSendPrepared(); }, 10000));
        auto checks = sheet.findChildren<QCheckBox*>();
        for (QCheckBox* check : {checks[0], checks[1], checks[0], checks[1]}) {
            check->click();
            QTest::qWait(5);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isSendPrepared(); }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return leftTemporaryFolders().size() == 1; }, 5000));
        sheet.dismiss();
        EXPECT_TRUE(leftTemporaryFolders().isEmpty());
    }
    {
        // Closed while its package is still being written.
        auto sheet = std::make_unique<WiFiSendToiPadSheet>(&service(), lists.offered,
                                                           lists.builder());
        sheet->show();
        QCoreApplication::processEvents();
        sheet.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return leftTemporaryFolders().isEmpty(); }, 5000));
    }
    {
        // The application quits with the sheet open.
        WiFiSendToiPadSheet sheet(&service(), lists.offered, lists.builder());
        sheet.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isSendPrepared(); }, 10000));
        m_service.reset();
        EXPECT_TRUE(leftTemporaryFolders().isEmpty());
        EXPECT_FALSE(sheet.isSendPrepared());
    }
}

TEST_F(WiFiTransferSendTest, AFailureFoundWhilePreparingIsTheStatusOfThePress)
{
    struct Case {
        const char* name;
        ProductionSnapshot production;
        bool builds;
        QString spanish;
        QString english;
        bool red; // a failure; the others can be sent once the choice changes
    };
    const QList<Case> cases{
        {"too large", productionOfSize(kTransferMaximumDocumentBytes + 1), true,
         QStringLiteral("La producción es demasiado grande para enviar por Wi\u2011Fi."),
         QStringLiteral("The production is too large to send over Wi\u2011Fi."), false},
        {"no snapshot", sendableProduction(1), false,
         QStringLiteral("No se pudieron preparar las listas seleccionadas (faltan marcas en el "
                        "análisis)."),
         QStringLiteral("Could not prepare the selected lists (marks are missing from the "
                        "analysis)."),
         true},
        {"one kept", sendableProduction(2, 1, {0}), true,
         QStringLiteral("Solo 1 de 2 listas tiene clips con marcas válidas."),
         QStringLiteral("Only 1 of 2 lists has clips with valid marks."), false},
        {"two kept", sendableProduction(3, 1, {2}), true,
         QStringLiteral("Solo 2 de 3 listas tienen clips con marcas válidas."),
         QStringLiteral("Only 2 of 3 lists have clips with valid marks."), false},
    };
    for (const QuillmereLanguagePreference language :
         {QuillmereLanguagePreference::spanish, QuillmereLanguagePreference::english}) {
        const ScopedInterfaceLanguage chosen(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(rawValue(language).toStdString() + " " + c.name);
            SheetLists lists(c.production);
            WiFiSendToiPadSheet::SnapshotBuilder builder = lists.builder();
            if (!c.builds)
                builder = [](const QList<QUuid>&) { return std::optional<ProductionSnapshot>(); };
            WiFiSendToiPadSheet sheet(&service(), lists.offered, builder);
            sheet.show();
            ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isSendPrepared(); }, 10000));
            sheet.sendTo(PeerId{QStringLiteral("iPad ausente"), QString(64, u'c')});
            EXPECT_TRUE(QTest::qWaitFor([&] { return !service().isSendingToiPad(); }, 10000));
            const QString expected =
                language == QuillmereLanguagePreference::english ? c.english : c.spanish;
            EXPECT_EQ(service().lastTransferStatus(), expected);
            auto* status = sheet.findChild<QLabel*>(QStringLiteral("transferStatus"));
            EXPECT_EQ(status->text(), expected);
            EXPECT_TRUE(status->isVisibleTo(&sheet));
            EXPECT_EQ(shownRed(status), c.red);
            EXPECT_TRUE(leftTemporaryFolders().isEmpty());
            sheet.dismiss();
        }
    }
}
