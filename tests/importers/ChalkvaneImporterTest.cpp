#include "importers/ChalkvaneImporter.h"

#include "model/JsonCoding.h"
#include "storage/AnalysisPayload.h"
#include "support/ScopedInterfaceLanguage.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

Media chosenMedia(const QString& name = QStringLiteral("clip.mov"))
{
    Media media;
    media.id = QUuid::createUuid();
    media.videoFilename = name;
    media.videoPath = QUrl::fromLocalFile(QStringLiteral("/videos/") + name);
    media.fps = 25;
    media.durationMs = 1000;
    media.createdAt = Date{100};
    return media;
}

QByteArray legacyFile(const QString& marks, const QString& extra = {})
{
    return QStringLiteral(R"({"version":1,"videoFilename":"partido.mp4",%1"marks":[%2]})")
        .arg(extra, marks)
        .toUtf8();
}

QString legacyMark(const QString& label, double tIn, double tOut,
                   const QString& extra = QString())
{
    return QStringLiteral(R"({"timestamp":1,"label":"%1","tIn":%2,"tOut":%3%4})")
        .arg(label)
        .arg(tIn, 0, 'g', 17)
        .arg(tOut, 0, 'g', 17)
        .arg(extra);
}

const char* kMarkId = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
const char* kCategoryId = "0A0B0C0D-0000-4000-8000-000000000001";

QByteArray partialSnapshot(const QString& marks = {}, const QString& extra = {})
{
    return QStringLiteral(R"({"snapshot":{"media":{"id":"%1","videoFilename":"partido.mp4",
        "durationMs":5000},"marks":[%2]%3}})")
        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), marks, extra)
        .toUtf8();
}

QString partialMark(const QString& extra = {})
{
    return QStringLiteral(R"({"id":"%1","mediaId":"%2","tInMs":1000,"tOutMs":2000.0,
        "categoryId":"%3"%4})")
        .arg(QString::fromLatin1(kMarkId), QUuid::createUuid().toString(QUuid::WithoutBraces),
             QString::fromLatin1(kCategoryId), extra);
}

std::optional<ChalkvanePayloadKind> kindOf(const QByteArray& data)
{
    return ChalkvaneImporter::detectPayloadKind(data);
}

TEST(ChalkvaneImporter, DetectionTellsTheShapesApart)
{
    AnalysisSnapshot own;
    own.id = QUuid::createUuid();
    own.media = chosenMedia();
    own.media.id = own.id;
    const QByteArray ownSnapshot = dumpJsonDocument(own.toJson());
    const QByteArray ownPayload = dumpJsonDocument(AnalysisPayload{own, {}, {}}.toJson());
    QString nested = QString(100000, u'[') + QString(100000, u']');
    const struct {
        const char* name;
        QByteArray data;
        std::optional<ChalkvanePayloadKind> kind;
    } rows[] = {
        {"own payload", ownPayload, std::nullopt},
        {"own snapshot", ownSnapshot, std::nullopt},
        {"legacy file", legacyFile(legacyMark("A", 1, 2)), ChalkvanePayloadKind::legacyMarks},
        {"flat array", "[" + legacyMark("A", 1, 2).toUtf8() + "]",
         ChalkvanePayloadKind::legacyMarks},
        {"legacy without marks", legacyFile(""), std::nullopt},
        {"legacy with a snapshot key",
         legacyFile(legacyMark("A", 1, 2), R"("snapshot":{"marks":[]},)"),
         ChalkvanePayloadKind::legacyMarks},
        {"mark without timestamp", legacyFile(R"({"label":"A","tIn":1,"tOut":2})"), std::nullopt},
        {"partial", partialSnapshot(partialMark()), ChalkvanePayloadKind::partialSnapshot},
        {"partial without marks", partialSnapshot(), ChalkvanePayloadKind::partialSnapshot},
        {"partial with a number among marks", partialSnapshot(partialMark() + ",3"), std::nullopt},
        {"partial with a fractional time",
         partialSnapshot(partialMark().replace("2000.0", "2000.5")), std::nullopt},
        {"partial with a bad URL", partialSnapshot({}, R"(,"videoURL":"")"), std::nullopt},
        {"empty", "", std::nullopt},
        {"null", "null", std::nullopt},
        {"number", "12", std::nullopt},
        {"nested arrays", nested.toUtf8(), std::nullopt},
        {"invalid UTF-8", legacyFile(legacyMark("X", 1, 2)).replace("\"X\"", "\"\xC3\x28\""),
         std::nullopt},
        {"UTF-16", QByteArray::fromRawData(reinterpret_cast<const char*>(u"[1]"), 6), std::nullopt},
        {"1e400", legacyFile(legacyMark("A", 1, 2).replace("\"tOut\":2", "\"tOut\":1e400")),
         std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(kindOf(row.data), row.kind);
        if (!row.kind) {
            EXPECT_THROW(ChalkvaneImporter::importAnalysis(row.data, chosenMedia()),
                         ChalkvaneImporter::Failure);
        }
    }
}

// A mark with neither a label nor a description gets a category named in the interface's
// language.
TEST(ChalkvaneImporter, TheCategoryItGivesIsInTheInterfacesLanguage)
{
    const struct {
        QuillmereLanguagePreference language;
        const char* category;
    } rows[] = {
        {QuillmereLanguagePreference::spanish, "Sin categoría"},
        {QuillmereLanguagePreference::english, "No category"},
    };
    for (const auto& row : rows) {
        const ScopedInterfaceLanguage chosen(row.language);
        const AnalysisSnapshot snapshot =
            ChalkvaneImporter::importAnalysis(legacyFile(legacyMark("", 1, 2)), chosenMedia());
        ASSERT_EQ(snapshot.categories.size(), 1);
        EXPECT_EQ(snapshot.categories[0].name, QString::fromUtf8(row.category));
    }
}

TEST(ChalkvaneImporter, LegacyMarksBecomeMarksOfTheChosenVideo)
{
    const QString marks = QStringList{
        legacyMark("Ataque", 1.0005, 2, R"(,"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff")"),
        legacyMark(" Ataque\\n", 0.0025, 0.0025, R"(,"id":"abc","description":"Rápido")"),
        legacyMark("ataque", 5, 5, R"(,"description":"ataque")"),
        legacyMark("", 1, 2, R"(,"description":"Bloqueo")"),
        legacyMark("", 1, 2),
        legacyMark("", 1, 2, R"(,"description":"")"),
        legacyMark("   ", 1, 2),
        legacyMark("Caída", 6, 5),
        legacyMark("Caída", -0.5, 5),
        legacyMark("Caída", 1e17, 1e17 + 1),
    }.join(u',');
    const Media media = chosenMedia();
    const AnalysisSnapshot snapshot = ChalkvaneImporter::importAnalysis(
        legacyFile(marks, R"("exportDate":"2024-05-01T18:30:00.250Z",)"), media);

    EXPECT_EQ(snapshot.id, media.id);
    EXPECT_EQ(snapshot.media.toJson(), media.toJson());
    EXPECT_EQ(snapshot.videoURL, media.videoPath);
    EXPECT_EQ(snapshot.chalkvaneImport, true);
    ASSERT_EQ(snapshot.marks.size(), 7);
    QStringList categories;
    for (const Category& category : snapshot.categories)
        categories.append(category.name);
    EXPECT_EQ(categories, (QStringList{"Ataque", "ataque", "Bloqueo", "Sin categoría", ""}));
    const auto categoryName = [&](const Mark& mark) {
        for (const Category& category : snapshot.categories)
            if (category.id == mark.categoryId)
                return category.name;
        return QStringLiteral("?");
    };
    const struct {
        qint64 tIn;
        qint64 tOut;
        const char* category;
        const char* note;
    } expected[] = {
        {1001, 2000, "Ataque", ""},   {3, 3, "Ataque", "Rápido"}, {5000, 5000, "ataque", ""},
        {1000, 2000, "Bloqueo", "Bloqueo"}, {1000, 2000, "Sin categoría", ""},
        {1000, 2000, "", ""},         {1000, 2000, "", ""},
    };
    const Date exported = *Date::fromIso8601(QStringLiteral("2024-05-01T18:30:00.250Z"));
    for (qsizetype i = 0; i < snapshot.marks.size(); ++i) {
        SCOPED_TRACE(i);
        const Mark& mark = snapshot.marks[i];
        EXPECT_EQ(mark.tInMs, expected[i].tIn);
        EXPECT_EQ(mark.tOutMs, expected[i].tOut);
        EXPECT_EQ(categoryName(mark), QString::fromUtf8(expected[i].category));
        EXPECT_EQ(mark.note, QString::fromUtf8(expected[i].note));
        EXPECT_EQ(mark.author, QStringLiteral("Chalkvane"));
        EXPECT_EQ(mark.mediaId, media.id);
        EXPECT_EQ(mark.createdAt, exported);
        EXPECT_TRUE(mark.descriptorIds.isEmpty());
    }
    EXPECT_EQ(snapshot.marks[0].id, QUuid::fromString(QLatin1String(kMarkId)));
    EXPECT_FALSE(snapshot.marks[1].id.isNull());
}

TEST(ChalkvaneImporter, ExportDatesWithWholeSecondsCountAndUnreadableOnesGiveNow)
{
    const struct {
        const char* date;
        std::optional<const char*> expected;
    } rows[] = {
        {"2024-05-01T18:30:00Z", "2024-05-01T18:30:00Z"},
        {"2024-05-01T20:30:00.5+02:00", "2024-05-01T18:30:00.5Z"},
        {"ayer", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.date);
        const double before = Date::fromDateTime(QDateTime::currentDateTimeUtc()).unixSeconds();
        const AnalysisSnapshot snapshot = ChalkvaneImporter::importAnalysis(
            legacyFile(legacyMark("A", 1, 2),
                       QStringLiteral(R"("exportDate":"%1",)").arg(QString::fromUtf8(row.date))),
            chosenMedia());
        ASSERT_EQ(snapshot.marks.size(), 1);
        if (row.expected) {
            EXPECT_EQ(snapshot.marks[0].createdAt,
                      *Date::fromIso8601(QString::fromUtf8(*row.expected)));
        } else {
            EXPECT_GE(snapshot.marks[0].createdAt.unixSeconds(), before - 1);
        }
    }
}

TEST(ChalkvaneImporter, APartialSnapshotKeepsItsListsButPlaysTheChosenVideo)
{
    const QString item = R"({"id":"11111111-2222-4333-8444-555555555555","markId":")" +
                         QString::fromLatin1(kMarkId) + R"(","position":4})";
    const QString lists =
        QStringLiteral(R"(,"manualLists":[{"id":"AAAAAAAA-2222-4333-8444-555555555555",
        "name":"Ataques","items":[%1,{"id":"BBBBBBBB-2222-4333-8444-555555555555","position":0,
        "showTitle":false,"includeDescriptionInOverlay":true,"titleOverride":"T"}]}],
        "categories":[{"id":"%2","name":"Ataque","colorHex":"zz-not-a-colour"}],
        "activeProductionListId":"AAAAAAAA-2222-4333-8444-555555555555",
        "videoURL":"file:///etc/passwd","buttonLayoutName":"B")")
            .arg(item, QString::fromLatin1(kCategoryId));
    const QByteArray data = partialSnapshot(
        partialMark() + "," +
            partialMark(R"(,"author":"Ana","note":"n","descriptorIds":[")" +
                        QString::fromLatin1(kCategoryId) + R"("],"createdAt":10)"),
        lists);
    const Media media = chosenMedia(QStringLiteral("unknown"));
    const AnalysisSnapshot snapshot = ChalkvaneImporter::importAnalysis(data, media);

    EXPECT_EQ(snapshot.id, media.id);
    EXPECT_EQ(snapshot.videoURL, media.videoPath);
    EXPECT_EQ(snapshot.media.videoFilename, QStringLiteral("partido.mp4"));
    EXPECT_EQ(snapshot.media.durationMs, 5000);
    ASSERT_EQ(snapshot.marks.size(), 2);
    EXPECT_EQ(snapshot.marks[0].author, QStringLiteral("Chalkvane"));
    EXPECT_EQ(snapshot.marks[0].mediaId, media.id);
    EXPECT_EQ(snapshot.marks[0].tOutMs, 2000);
    EXPECT_EQ(snapshot.marks[1].author, QStringLiteral("Ana"));
    EXPECT_EQ(snapshot.marks[1].createdAt, Date{10});
    EXPECT_EQ(snapshot.marks[1].descriptorIds.size(), 1);
    ASSERT_EQ(snapshot.manualLists.size(), 1);
    const ProductionList& list = snapshot.manualLists[0];
    ASSERT_EQ(list.items.size(), 2);
    EXPECT_EQ(list.items[0].position, 4);
    EXPECT_TRUE(list.items[0].showTitle);
    EXPECT_FALSE(list.items[0].includeDescriptionInOverlay);
    EXPECT_FALSE(list.items[1].showTitle);
    EXPECT_TRUE(list.items[1].includeDescriptionInOverlay);
    EXPECT_EQ(list.items[1].titleOverride, QStringLiteral("T"));
    EXPECT_EQ(snapshot.activeProductionListId, list.id);
    ASSERT_EQ(snapshot.categories.size(), 1);
    EXPECT_EQ(snapshot.categories[0].colorHex, QStringLiteral("zz-not-a-colour"));
    EXPECT_FALSE(snapshot.buttonLayoutName);

    // A partial snapshot with its own id keeps it; a named video keeps its name.
    const QByteArray withId =
        partialSnapshot({}, R"(,"id":"CCCCCCCC-2222-4333-8444-555555555555")");
    const AnalysisSnapshot kept = ChalkvaneImporter::importAnalysis(withId, chosenMedia());
    EXPECT_EQ(kept.id, QUuid::fromString(QStringLiteral("CCCCCCCC-2222-4333-8444-555555555555")));
    EXPECT_EQ(kept.media.videoFilename, QStringLiteral("clip.mov"));
}

TEST(ChalkvaneImporter, TheVideoNameIsReadNeverFollowed)
{
    const QString longName(10000, u'x');
    const struct {
        const char* name;
        QByteArray data;
        std::optional<QString> filename;
    } rows[] = {
        {"flat array", "[" + legacyMark("A", 1, 2).toUtf8() + "]", std::nullopt},
        {"legacy", legacyFile(legacyMark("A", 1, 2)), QStringLiteral("partido.mp4")},
        {"legacy without name", R"({"marks":[)" + legacyMark("A", 1, 2).toUtf8() + "]}",
         std::nullopt},
        {"partial", partialSnapshot(), QStringLiteral("partido.mp4")},
        {"escaping", R"({"videoFilename":"../../x.mp4","marks":[)" + legacyMark("A", 1, 2).toUtf8() + "]}",
         QStringLiteral("../../x.mp4")},
        {"long", R"({"videoFilename":")" + longName.toUtf8() + R"(","marks":[)" +
                     legacyMark("A", 1, 2).toUtf8() + "]}",
         longName},
        {"not Chalkvane", "{}", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ChalkvaneImporter::extractVideoFilename(row.data), row.filename);
    }
}

TEST(ChalkvaneImporter, RebindingNamesTheNewVideoAndMovesTheMarks)
{
    AnalysisSnapshot snapshot =
        ChalkvaneImporter::importAnalysis(legacyFile(legacyMark("A", 1, 2)), chosenMedia("clip.MOV"));
    const struct {
        const char* oldName;
        const char* newName;
        const char* result;
    } rows[] = {
        {"clip.MOV", " partido ", "partido.MOV"},
        {"clip.MOV", "partido.mov", "partido.mov"},
        {"clip.MOV", "  ", "clip.MOV"},
        {"clip", " partido ", "partido"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.newName);
        snapshot.media.videoFilename = QString::fromUtf8(row.oldName);
        const AnalysisSnapshot rebased =
            ChalkvaneImporter::rebaseSnapshotOnNewMedia(snapshot, QString::fromUtf8(row.newName));
        EXPECT_EQ(rebased.media.videoFilename, QString::fromUtf8(row.result));
        EXPECT_NE(rebased.id, snapshot.id);
        EXPECT_EQ(rebased.media.id, rebased.id);
        EXPECT_EQ(rebased.marks[0].mediaId, rebased.id);
        EXPECT_EQ(rebased.media.videoPath, snapshot.media.videoPath);
        EXPECT_EQ(rebased.videoURL, snapshot.videoURL);
        EXPECT_TRUE(rebased.media.lastOpenedAt);
        EXPECT_EQ(rebased.chalkvaneImport, true);
    }
}

} // namespace
