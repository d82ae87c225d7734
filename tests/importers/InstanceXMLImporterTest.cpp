#include "importers/InstanceXMLImporter.h"

#include "support/NamedPipe.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include <unistd.h>

namespace {

struct Label {
    QString group;
    QString text;
};

struct Instance {
    QString start = QStringLiteral("1");
    QString end = QStringLiteral("2");
    std::optional<QString> code = QStringLiteral("Offensive actions");
    QList<Label> labels;
    std::optional<QString> posX;
    std::optional<QString> posY;
};

QString element(const QString& name, const QString& text)
{
    return QStringLiteral("<%1>%2</%1>").arg(name, text.toHtmlEscaped());
}

QByteArray exportOf(const QList<Instance>& instances)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<file><ALL_INSTANCES>");
    int id = 1;
    for (const Instance& instance : instances) {
        xml += QStringLiteral("<instance>") + element("ID", QString::number(id++)) +
               element("start", instance.start) + element("end", instance.end);
        if (instance.code)
            xml += element("code", *instance.code);
        for (const Label& label : instance.labels)
            xml += QStringLiteral("<label>") + element("group", label.group) +
                   element("text", label.text) + QStringLiteral("</label>");
        if (instance.posX)
            xml += element("pos_x", *instance.posX);
        if (instance.posY)
            xml += element("pos_y", *instance.posY);
        xml += QStringLiteral("</instance>\n");
    }
    xml += QStringLiteral("</ALL_INSTANCES></file>");
    return xml.toUtf8();
}

Media media()
{
    Media media;
    media.id = QUuid::createUuid();
    media.videoFilename = QStringLiteral("Partido.mp4");
    media.videoPath = QUrl::fromLocalFile(QStringLiteral("/videos/Partido.mp4"));
    media.fps = 25;
    return media;
}

QStringList names(const QList<Category>& categories)
{
    QStringList result;
    for (const Category& category : categories)
        result.append(category.name);
    return result;
}

QList<QUuid> ids(const QList<Category>& categories)
{
    QList<QUuid> result;
    for (const Category& category : categories)
        result.append(category.id);
    return result;
}

QStringList names(const QList<Descriptor>& descriptors)
{
    QStringList result;
    for (const Descriptor& descriptor : descriptors)
        result.append(descriptor.name);
    return result;
}

class InstanceXML : public ::testing::Test {
protected:
    AnalysisSnapshot import(const QByteArray& xml,
                            BasketballCourtRegulation regulation = BasketballCourtRegulation::fiba)
    {
        return importer.importData(xml, video.id, video, regulation);
    }
    QString writeFile(const QByteArray& bytes, const QString& name = QStringLiteral("x.xml"))
    {
        const QString path = folder + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    InstanceXMLImporter importer;
    Media video = media();
    QString folder = TestEnvironment::makeTempFolder(QStringLiteral("xml"));
};

TEST_F(InstanceXML, AnActionsExportGivesMarksCategoriesTimesAndTheCourtPosition)
{
    QList<Instance> instances(3);
    instances[0].start = QStringLiteral("12.3456");
    instances[0].end = QStringLiteral("15.0009");
    instances[0].posX = QStringLiteral("7");
    instances[0].posY = QStringLiteral("7.5");
    instances.append(Instance{"20", "21", QStringLiteral("Guard (12)"), {}, {}, {}});
    instances.append(Instance{"30", "31", QStringLiteral("Center (7)"), {}, {}, {}});
    const QString path = writeFile(exportOf(instances));
    const AnalysisSnapshot snapshot =
        importer.importFile(path, video.id, video, BasketballCourtRegulation::fiba);

    EXPECT_EQ(importer.detectedFileType(), InstanceXMLFileType::actions);
    ASSERT_EQ(snapshot.marks.size(), 5);
    EXPECT_EQ(names(snapshot.categories),
              (QStringList{"Offensive actions", "Guard (12)", "Center (7)"}));
    const Mark& first = snapshot.marks[0];
    EXPECT_EQ(first.tInMs, 12345);
    EXPECT_EQ(first.tOutMs, 15000);
    EXPECT_EQ(first.courtNormX, 0.5);
    EXPECT_EQ(first.courtNormY, 0.5);
    EXPECT_EQ(first.note, QStringLiteral("XY: (7, 7.5)"));
    EXPECT_EQ(first.author, QStringLiteral("Imported"));
    EXPECT_EQ(first.mediaId, video.id);
    EXPECT_EQ(snapshot.id, video.id);
    EXPECT_EQ(snapshot.videoURL, video.videoPath);
    EXPECT_FALSE(snapshot.xmlFileType);
    EXPECT_FALSE(snapshot.marks[3].courtNormX);
    for (const Category& category : snapshot.categories)
        EXPECT_TRUE(QRegularExpression("^[0-9A-F]{6}$").match(category.colorHex).hasMatch());
}

TEST_F(InstanceXML, ATieOrNoCodeAtAllIsAPlayersExportNamedByThePlayers)
{
    QList<Instance> instances(2);
    instances.append(Instance{"20", "21", QStringLiteral("Guard (12)"), {}, {}, {}});
    instances.append(Instance{"30", "31", QStringLiteral("Center\t(7)"), {}, {}, {}});
    const AnalysisSnapshot snapshot = import(exportOf(instances));
    EXPECT_EQ(importer.detectedFileType(), InstanceXMLFileType::players);
    EXPECT_EQ(names(snapshot.categories), (QStringList{"Offensive actions", "Guard", "Center"}));

    InstanceXMLImporter empty;
    const AnalysisSnapshot none =
        empty.importData("<file/>", video.id, video, BasketballCourtRegulation::fiba);
    EXPECT_EQ(empty.detectedFileType(), InstanceXMLFileType::players);
    EXPECT_TRUE(none.marks.isEmpty());
    EXPECT_TRUE(none.categories.isEmpty());
}

TEST_F(InstanceXML, PlayerCodesFollowTheirPattern)
{
    const struct {
        const char* code;
        std::optional<QString> name;
    } rows[] = {
        {"Guard (12)", QStringLiteral("Guard")},
        {"Guard(12)", QStringLiteral("Guard")},
        {"  Ana  María   (3)", QStringLiteral("Ana  María")},
        {"A (1) (2)", QStringLiteral("A (1)")},
        {" (5)", QStringLiteral("")},
        {"(5)", std::nullopt},
        {"Guard ()", std::nullopt},
        {"Guard (1a)", std::nullopt},
        {"Guard (12) x", std::nullopt},
        {"Two\nLines (4)", std::nullopt},
        {"Offensive actions", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(InstanceXMLImporter::playerName(QString::fromUtf8(row.code)), row.name);
    }
}

TEST_F(InstanceXML, TimesThatAreNoNumbersOrDoNotFitSkipTheInstance)
{
    const struct {
        const char* start;
        std::optional<qint64> tInMs;
    } rows[] = {
        {"1.5", 1500},   {"-2.0009", -2000}, {"+3", 3000}, {"1,5", std::nullopt},
        {"", std::nullopt}, {"1e300", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"1.5s", std::nullopt}, {" 7", 7000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.start);
        InstanceXMLImporter fresh;
        Instance instance;
        instance.start = QString::fromUtf8(row.start);
        const AnalysisSnapshot snapshot =
            fresh.importData(exportOf({instance}), video.id, video, BasketballCourtRegulation::fiba);
        if (row.tInMs) {
            ASSERT_EQ(snapshot.marks.size(), 1);
            EXPECT_EQ(snapshot.marks[0].tInMs, *row.tInMs);
        } else {
            EXPECT_TRUE(snapshot.marks.isEmpty());
            // A skipped instance makes no category.
            EXPECT_TRUE(snapshot.categories.isEmpty());
        }
    }
}

TEST_F(InstanceXML, CourtPositionsFoldBothHalvesOntoOne)
{
    const struct {
        BasketballCourtRegulation regulation;
        const char* x;
        const char* y;
        std::optional<double> normX;
        std::optional<double> normY;
        const char* note;
    } rows[] = {
        {BasketballCourtRegulation::fiba, "14", "0", 1, 1, "XY: (14, 0)"},
        {BasketballCourtRegulation::fiba, "0", "15", 0, 0, "XY: (0, 15)"},
        {BasketballCourtRegulation::fiba, "28", "15", 0, 0, "XY: (28, 15)"},
        {BasketballCourtRegulation::fiba, "7", "-3", 1, 0.5, "XY: (7, -3)"},
        {BasketballCourtRegulation::fiba, "40", "7.5", 0.5, 0, "XY: (40, 7.5)"},
        {BasketballCourtRegulation::fiba, "7,5", "3", 0.8, 7.5 / 14, "XY: (7,5, 3)"},
        {BasketballCourtRegulation::fiba, "x", "3", std::nullopt, std::nullopt, "XY: (x, 3)"},
        {BasketballCourtRegulation::fiba, "nan", "3", std::nullopt, std::nullopt, "XY: (nan, 3)"},
        {BasketballCourtRegulation::nba, "14.325", "15.24", 0, 1, "XY: (14.325, 15.24)"},
        {BasketballCourtRegulation::fiba, "7", nullptr, std::nullopt, std::nullopt, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.x) + " " + (row.y ? row.y : "-"));
        Instance instance;
        instance.posX.emplace(QString::fromUtf8(row.x));
        if (row.y)
            instance.posY.emplace(QString::fromUtf8(row.y));
        InstanceXMLImporter fresh;
        const AnalysisSnapshot snapshot =
            fresh.importData(exportOf({instance}), video.id, video, row.regulation);
        ASSERT_EQ(snapshot.marks.size(), 1);
        const Mark& mark = snapshot.marks[0];
        if (row.normX) {
            ASSERT_TRUE(mark.courtNormX && mark.courtNormY);
            EXPECT_NEAR(*mark.courtNormX, *row.normX, 1e-12);
            EXPECT_NEAR(*mark.courtNormY, *row.normY, 1e-12);
        } else {
            EXPECT_FALSE(mark.courtNormX);
            EXPECT_FALSE(mark.courtNormY);
        }
        EXPECT_EQ(mark.note, QString::fromUtf8(row.note));
    }
}

TEST_F(InstanceXML, LabelsGiveDescriptorsAndTheClockWhileShiftsAreLeftOut)
{
    QList<Instance> instances(4);
    instances[0].labels = {{"Team", "Home"}, {"Action", "Home - Transition"}};
    instances[1].labels = {{"Action", "Pick -   - Roll"}, {"Half", "1st"}, {"Other", "x"}};
    instances[2].labels = {{"Game clock", "10:00"}, {"Game clock", "09:58"}, {"Team", ""}};
    instances[2].posX = QStringLiteral("12.5");
    instances[2].posY = QStringLiteral("4");
    instances[3].code = QStringLiteral("Other actions");
    instances[3].labels = {{"Action", "Shift"}};
    const AnalysisSnapshot snapshot = import(exportOf(instances));

    ASSERT_EQ(snapshot.marks.size(), 3);
    EXPECT_EQ(names(snapshot.descriptors),
              (QStringList{"Home", "Transition", "Pick", "Roll", "1st", ""}));
    const auto idOf = [&](const QString& name) {
        for (const Descriptor& descriptor : snapshot.descriptors)
            if (descriptor.name == name)
                return descriptor.id;
        return QUuid();
    };
    EXPECT_EQ(snapshot.marks[0].descriptorIds,
              (QList<QUuid>{idOf("Home"), idOf("Home"), idOf("Transition")}));
    EXPECT_EQ(snapshot.marks[1].descriptorIds,
              (QList<QUuid>{idOf("Pick"), idOf("Roll"), idOf("1st")}));
    EXPECT_EQ(snapshot.marks[2].note, QStringLiteral("Clock: 09:58 | XY: (12.5, 4)"));
    // The shift still counted as an action code.
    EXPECT_EQ(importer.detectedFileType(), InstanceXMLFileType::actions);
    EXPECT_EQ(names(snapshot.categories), QStringList{"Offensive actions"});
}

TEST_F(InstanceXML, ElementsOutsideTheirParentChangeNothing)
{
    const QByteArray xml = R"(<file>
        <label><group>Team</group><text>Lost</text></label>
        <instance><start>1</start><end>2</end><code></code>
            <group>Team</group><text>Stray</text>
            <label><group>Team</group><text>Kept</text></label>
        </instance>
        <code>Outside</code>
    </file>)";
    const AnalysisSnapshot snapshot = import(xml);
    ASSERT_EQ(snapshot.marks.size(), 1);
    EXPECT_EQ(names(snapshot.categories), QStringList{""});
    EXPECT_EQ(names(snapshot.descriptors), QStringList{"Kept"});
}

TEST_F(InstanceXML, ASecondFileOnOneImporterReusesItsCategories)
{
    const AnalysisSnapshot first = import(exportOf({Instance()}));
    const AnalysisSnapshot second = import(exportOf({Instance()}));
    EXPECT_EQ(ids(first.categories), ids(second.categories));
}

TEST_F(InstanceXML, MalformedOrHostileXMLFailsAndLeavesTheImporterAsItWas)
{
    import(exportOf({Instance()}));
    const QList<QUuid> before = ids(importer.categories());
    const QByteArray laughs = R"(<?xml version="1.0"?>
<!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
<!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">]>
<file><instance><start>1</start><end>2</end><code>&lol3;</code></instance></file>)";
    const QByteArray external = R"(<?xml version="1.0"?>
<!DOCTYPE file [<!ENTITY secret SYSTEM "file:///etc/passwd">]>
<file><instance><start>1</start><end>2</end><code>&secret;</code></instance></file>)";
    const QByteArray remote = R"(<?xml version="1.0"?>
<!DOCTYPE file SYSTEM "http://127.0.0.1:9/file.dtd">
<file><instance><start>1</start><end>2</end><code>&undeclared;</code></instance></file>)";
    const QByteArray oneEntity = R"(<?xml version="1.0"?>
<!DOCTYPE file [<!ENTITY team "Home">]>
<file><instance><start>1</start><end>2</end><code>&team;</code></instance></file>)";
    const struct {
        const char* name;
        QByteArray xml;
    } rows[] = {
        {"not XML", "hello"},
        {"empty", ""},
        {"truncated", exportOf({Instance()}).left(60)},
        {"unclosed tag", "<file><instance><start>1</start><end>2</end><code>A</code></file>"},
        {"invalid UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><file><code>\xC3\x28</code></file>"},
        {"billion laughs", laughs},
        {"external entity", external},
        {"one entity", oneEntity},
        {"undeclared entity", remote},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            import(row.xml);
            ADD_FAILURE() << "no failure";
        } catch (const InstanceXMLImporter::ParseFailure& failure) {
            EXPECT_EQ(failure.error(), InstanceXMLImporter::ImportError::parseFailed);
            EXPECT_GE(failure.line(), 1);
        }
        EXPECT_EQ(ids(importer.categories()), before);
        EXPECT_EQ(importer.detectedFileType(), InstanceXMLFileType::actions);
    }
}

TEST_F(InstanceXML, OtherEncodingsAndLargeInputsRead)
{
    // Latin-1 and UTF-16 with their declarations.
    QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><file><instance>"
                        "<start>1</start><end>2</end><code>Bloqueo \xF1</code></instance></file>";
    EXPECT_EQ(names(InstanceXMLImporter().importData(latin1, video.id, video,
                                                     BasketballCourtRegulation::fiba)
                        .categories),
              QStringList{QStringLiteral("Bloqueo ñ")});
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><file><instance>"
                                        "<start>1</start><end>2</end><code>Ñ</code></instance></file>");
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    EXPECT_EQ(names(InstanceXMLImporter().importData(utf16, video.id, video,
                                                     BasketballCourtRegulation::fiba)
                        .categories),
              QStringList{QStringLiteral("Ñ")});

    // A million nested elements and a megabyte of blanks as a code end quickly.
    QByteArray nested = "<file><instance><start>1</start><end>2</end><code>A</code>";
    nested += QByteArray("<x>").repeated(1000000) + QByteArray("</x>").repeated(1000000);
    nested += "</instance></file>";
    Instance blanks;
    blanks.code = QString(1000000, u' ') + QStringLiteral("x") + QString(1000000, u' ') +
                  QStringLiteral("(");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(import(nested).marks.size(), 1);
    EXPECT_EQ(import(exportOf({blanks})).marks.size(), 1);
    EXPECT_LT(clock.elapsed(), 20000);
}

TEST_F(InstanceXML, FilesThatAreNoRegularFileOrTooLargeAreRefusedUnread)
{
    const auto readFailure = [&](const QString& path) -> std::optional<bool> {
        try {
            importer.importFile(path, video.id, video, BasketballCourtRegulation::fiba);
        } catch (const InstanceXMLImporter::ReadFailure& failure) {
            return failure.tooLarge();
        }
        return std::nullopt;
    };
    EXPECT_EQ(readFailure(folder + "/missing.xml"), false);
    EXPECT_EQ(readFailure(folder), false);
    const QString link = folder + "/zero.xml";
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(link).constData()), 0);
    EXPECT_EQ(readFailure(link), false);
    NamedPipe pipe(folder + "/pipe.xml");
    EXPECT_EQ(readFailure(folder + "/pipe.xml"), false);
    EXPECT_FALSE(pipe.releasedAReader());

    const QString sparse = folder + "/big.xml";
    QFile big(sparse);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(InstanceXMLImporter::kMaximumFileBytes + 1));
    big.close();
    EXPECT_EQ(readFailure(sparse), true);
}

} // namespace
