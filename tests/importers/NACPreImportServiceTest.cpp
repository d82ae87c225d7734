#include "importers/NACPreImportService.h"

#include "model/JsonCoding.h"
#include "platform/ExternalProgram.h"
#include "support/FakeMdbJson.h"
#include "support/NamedPipe.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <thread>

#include <unistd.h>

namespace {

QString database(const QString& name = QStringLiteral("Partido.pre"))
{
    const QString path = TestEnvironment::makeTempFolder(QStringLiteral("pre")) + u'/' + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return path;
}

QByteArray lines(const QStringList& rows, const char* end = "\n")
{
    return rows.join(QString::fromLatin1(end)).toUtf8() + end;
}

NACImportError importFailure(const QString& path, const NACPreImportService::Options& options = {})
{
    try {
        NACPreImportService::importPresentation(path, QStringLiteral("Partido"), options);
    } catch (const NACImportError& error) {
        return error;
    }
    ADD_FAILURE() << "the import did not fail";
    return NACImportError(NACImportError::Case::jsonParseFailed);
}

NACImportError checkFailure(const QString& path, const NACPreImportService::Options& options = {})
{
    try {
        NACPreImportService::checkPresentation(path, options);
    } catch (const NACImportError& error) {
        return error;
    }
    ADD_FAILURE() << "the check did not fail";
    return NACImportError(NACImportError::Case::jsonParseFailed);
}

const QStringList kLists = {
    R"({"IDL":2,"NombreLista":"Defensa","OrdenS":1})",
    R"({"IDL":1,"NombreLista":"Ataque","OrdenS":1})",
    R"({"IDL":3,"NombreLista":"","OrdenS":0})",
    R"({"IDL":0,"NombreLista":"Cero"})",
    R"({"IDL":4,"BorradoBinario":1,"NombreLista":"Borrada"})",
    R"({"NombreLista":"Sin número"})",
};

TEST(NACPreImport, APresentationBecomesAProductionWithStableIds)
{
    using namespace NACPreImportService;
    FakeMdbJson fake;
    fake.table("PreBase", lines(kLists));
    fake.table("pre", lines({
        R"({"IDL":1,"IdML":10,"NombreVideo":"A.mp4","TI":75,"TF":150,"OrdenS":2,"CatName":"Bloqueo","Observador":"Ana"})",
        R"({"IDL":1,"IdML":11,"NombreVideo":" A.mp4 ","TI":1,"TF":60,"OrdenS":1,"Observador":"0","Descripcion":" corte "})",
        R"({"IDL":1,"IdML":9,"NombreVideo":"B.mp4","TI":150,"TF":60,"OrdenS":2,"FpsPre2":"29,97"})",
        R"({"IDL":2,"IdML":10,"NombreVideo":"A.mp4","TI":1,"TF":2,"FpsPre2":16,"CatName":"Bloqueo"})",
        R"({"IDL":1,"IdML":12,"NombreVideo":"A.mp4","TI":1,"TF":2,"Visible":0})",
        R"({"IDL":9,"IdML":13,"NombreVideo":"A.mp4","TI":1,"TF":2})",
        R"({"IDL":1,"IdML":14,"NombreVideo":"  ","TI":1,"TF":2})",
        R"({"IDL":1,"IdML":0,"NombreVideo":"A.mp4","TI":1,"TF":2})",
        R"({"IDL":1,"IdML":15,"NombreVideo":"A.mp4","TI":0,"TF":0})",
        R"({"IDL":1,"IdML":16,"NombreVideo":"A.mp4","TI":1e300,"TF":2,"VideoRate":1e-300})",
    }));
    const QString path = database();
    const ProductionSnapshot first = importPresentation(path, QStringLiteral("Partido"));
    const ProductionSnapshot second = importPresentation(path, QStringLiteral("Partido"));

    EXPECT_EQ(fake.arguments(), (QStringList{path, "PreBase", path, "pre", path, "PreBase", path, "pre"}));
    EXPECT_EQ(first.customName, QStringLiteral("Partido"));
    QStringList names;
    for (const ProductionList& list : first.manualLists)
        names.append(list.name);
    EXPECT_EQ(names, (QStringList{"Lista 3", "Ataque", "Defensa"}));
    EXPECT_EQ(first.activeListId, first.manualLists[0].id);
    EXPECT_EQ(first.manualLists[1].id, QUuid::fromString(QStringLiteral("62b786f5-07c3-5f65-9326-d96928770064")));

    const ProductionList& attack = first.manualLists[1];
    ASSERT_EQ(attack.items.size(), 3);
    const auto markOf = [&](const ProductionItem& item) {
        for (const Mark& mark : first.marks)
            if (mark.id == item.markId)
                return mark;
        return Mark();
    };
    // Items by OrdenS, ties by IdML; times from frames at the row's rate.
    EXPECT_EQ(markOf(attack.items[0]).tInMs, 33);
    EXPECT_EQ(markOf(attack.items[0]).tOutMs, 2000);
    EXPECT_EQ(markOf(attack.items[0]).author, QStringLiteral("Presentación"));
    EXPECT_EQ(markOf(attack.items[0]).note, QStringLiteral("corte"));
    EXPECT_EQ(markOf(attack.items[1]).tInMs, qRound64(60 / 29.97 * 1000));
    EXPECT_EQ(markOf(attack.items[1]).tOutMs, qRound64(150 / 29.97 * 1000));
    // Clip 10 is in two lists: one mark (the later row's), two items.
    const ProductionList& defence = first.manualLists[2];
    ASSERT_EQ(defence.items.size(), 1);
    EXPECT_EQ(attack.items[2].markId, defence.items[0].markId);
    EXPECT_NE(attack.items[2].id, defence.items[0].id);
    EXPECT_EQ(markOf(defence.items[0]).tInMs, 63);
    EXPECT_EQ(markOf(defence.items[0]).author, QStringLiteral("Presentación"));
    for (qsizetype i = 0; i < attack.items.size(); ++i)
        EXPECT_EQ(attack.items[i].position, i);
    EXPECT_EQ(first.marks.size(), 3);
    QStringList categories;
    for (const Category& category : first.categories) {
        categories.append(category.name);
        EXPECT_EQ(category.colorHex, QStringLiteral("#0A84FF"));
    }
    EXPECT_EQ(categories, (QStringList{"Sin categoría", "Bloqueo"}));
    ASSERT_TRUE(first.mediaIdToVideoFilename);
    EXPECT_EQ(first.mediaIdToVideoFilename->size(), 2);
    EXPECT_EQ(first.mediaIdToVideoFilename->value(uuidText(stableId("video", "A.mp4"))),
              QStringLiteral("A.mp4"));
    EXPECT_FALSE(first.mediaIdToResolvedVideoPath);

    // Equal ids on a second import.
    ASSERT_EQ(second.manualLists.size(), first.manualLists.size());
    for (qsizetype i = 0; i < first.manualLists.size(); ++i) {
        EXPECT_EQ(second.manualLists[i].id, first.manualLists[i].id);
        ASSERT_EQ(second.manualLists[i].items.size(), first.manualLists[i].items.size());
        for (qsizetype j = 0; j < first.manualLists[i].items.size(); ++j) {
            EXPECT_EQ(second.manualLists[i].items[j].id, first.manualLists[i].items[j].id);
            EXPECT_EQ(second.manualLists[i].items[j].markId, first.manualLists[i].items[j].markId);
        }
    }
    ASSERT_EQ(second.categories.size(), first.categories.size());
    for (qsizetype i = 0; i < first.categories.size(); ++i)
        EXPECT_EQ(second.categories[i].id, first.categories[i].id);
    EXPECT_EQ(second.mediaIdToVideoFilename, first.mediaIdToVideoFilename);
}

// The names the import gives where the presentation has none (a list's, the clips' category's,
// the marks' author) are in the interface's language; the category's id is the same in both,
// so a second import in the other language finds the same category.
TEST(NACPreImport, TheNamesItGivesAreInTheInterfacesLanguage)
{
    using namespace NACPreImportService;
    FakeMdbJson fake;
    fake.table("PreBase", lines({R"({"IDL":3,"NombreLista":"","OrdenS":0})"}));
    fake.table("pre", lines({R"({"IDL":3,"IdML":10,"NombreVideo":"A.mp4","TI":1,"TF":60})"}));
    const QString path = database();
    const struct {
        QuillmereLanguagePreference language;
        const char* list;
        const char* category;
        const char* author;
    } rows[] = {
        {QuillmereLanguagePreference::spanish, "Lista 3", "Sin categoría", "Presentación"},
        {QuillmereLanguagePreference::english, "List 3", "No category", "Presentation"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.list);
        const ScopedInterfaceLanguage chosen(row.language);
        const ProductionSnapshot imported = importPresentation(path, QStringLiteral("Partido"));
        ASSERT_EQ(imported.manualLists.size(), 1);
        EXPECT_EQ(imported.manualLists[0].name, QString::fromUtf8(row.list));
        ASSERT_EQ(imported.categories.size(), 1);
        EXPECT_EQ(imported.categories[0].name, QString::fromUtf8(row.category));
        EXPECT_EQ(imported.categories[0].id, stableId("category", QStringLiteral("Sin categoría")));
        ASSERT_EQ(imported.marks.size(), 1);
        EXPECT_EQ(imported.marks[0].author, QString::fromUtf8(row.author));
    }
}

TEST(NACPreImport, TheIdAddressIsFixed)
{
    using namespace NACPreImportService;
    EXPECT_EQ(kStableIdPrefix, QStringLiteral("https://quillmere.app"));
    EXPECT_EQ(stableId("item", "1:7"),
              QUuid::fromString(QStringLiteral("1786e3d6-f85d-5354-986a-1e17d89ff3f3")));
    EXPECT_EQ(stableId("category", QStringLiteral("Sin categoría")),
              QUuid::fromString(QStringLiteral("37cf2cd5-5f15-5920-813f-6043bb49fb9e")));
}

TEST(NACPreImport, OutputLinesAreReadWhateverTheirEndingsAndJunk)
{
    using namespace NACPreImportService;
    const QByteArray longLine = R"({"IDL":7,"NombreLista":")" + QByteArray(1024 * 1024, 'x') + R"("})";
    const QByteArray output = "\n" R"({"IDL":1})" "\r\n[1,2]\r\nnot json\n\r\n" + longLine +
                              "\n" R"({"IDL":2,"NombreLista":"x","Extra":[1]})" "\n" R"({"IDL":3)";
    // Any cut of the output into chunks reads the same rows.
    for (const qsizetype chunk : {qsizetype(1), qsizetype(7), qsizetype(4096), output.size()}) {
        SCOPED_TRACE(chunk);
        RowReader reader({"IDL", "NombreLista"});
        for (qsizetype at = 0; at < output.size(); at += chunk)
            reader.append(output.mid(at, chunk));
        reader.finish();
        const QList<Row> rows = reader.takeRows();
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(intValue(rows[0], "IDL", 0), 1);
        EXPECT_EQ(intValue(rows[1], "IDL", 0), 2);
        EXPECT_FALSE(rows[1].find("Extra"));
        EXPECT_EQ(stringValue(rows[1], "NombreLista"), QStringLiteral("x"));
    }
    EXPECT_EQ(parseJsonLines(R"({"IDL":1})", {"IDL"}).size(), 1);
    EXPECT_TRUE(parseJsonLines("", {"IDL"}).isEmpty());
}

TEST(NACPreImport, ColumnsReadWithTheirDefaults)
{
    using namespace NACPreImportService;
    Json object = parseJsonDocument(R"({"i":12.9,"n":-3.7,"s":" 42.8\t","bad":"x","t":true,
        "big":1e300,"nan":"NaN","arr":[1],"null":null,"u":18446744073709551615,"comma":"29,97",
        "text":"  Ana \n","num":12,"obj":{"a":1},"exp":"1e3"})");
    const Row row = Row::fromObject(
        object, std::make_shared<const QList<std::string>>(QList<std::string>{
                    "i", "n", "s", "bad", "t", "big", "nan", "arr", "null", "u", "comma", "text",
                    "num", "obj", "exp", "missing"}));
    const struct {
        const char* column;
        qint64 integer;
        double real;
        const char* text;
    } rows[] = {
        {"i", 12, 12.9, "12.9"},     {"n", -3, -3.7, "-3.7"},    {"s", 42, 42.8, "42.8"},
        {"bad", 5, 0, "x"},          {"t", 1, 1, "1"},           {"big", 5, 1e300, "1e+300"},
        {"nan", 5, 0, "NaN"},        {"arr", 5, 0, "[1]"},       {"null", 5, 0, ""},
        {"u", 5, 18446744073709551615.0, "18446744073709551615"},
        {"comma", 5, 29.97, "29,97"}, {"text", 5, 0, "Ana"},    {"num", 12, 12, "12"},
        {"obj", 5, 0, "{\"a\":1}"},  {"exp", 1000, 1000, "1e3"}, {"missing", 5, 0, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.column);
        EXPECT_EQ(intValue(row, r.column, 5), r.integer);
        EXPECT_DOUBLE_EQ(doubleValue(row, r.column), r.real);
        EXPECT_EQ(stringValue(row, r.column), QString::fromUtf8(r.text));
    }
}

TEST(NACPreImport, APresentationWithoutListsOrClipsIsHandled)
{
    using namespace NACPreImportService;
    FakeMdbJson fake;
    fake.table("PreBase", lines({R"({"IDL":0})", R"({"IDL":4,"BorradoBinario":1})"}));
    fake.table("pre", "");
    EXPECT_EQ(importFailure(database()).which(), NACImportError::Case::noListsImported);

    fake.table("PreBase", lines({R"({"IDL":4})"}));
    const ProductionSnapshot empty = importPresentation(database(), QStringLiteral("P"));
    ASSERT_EQ(empty.manualLists.size(), 1);
    EXPECT_TRUE(empty.manualLists[0].items.isEmpty());
    EXPECT_TRUE(empty.marks.isEmpty());
    EXPECT_TRUE(empty.categories.isEmpty());
    EXPECT_FALSE(empty.mediaIdToVideoFilename);
}

TEST(NACPreImport, FailuresOfTheProgramNameTheTableAndKeepTheEndOfItsText)
{
    using namespace NACPreImportService;
    const ScopedInterfaceLanguage spanish(QuillmereLanguagePreference::spanish);
    FakeMdbJson fake;
    fake.table("PreBase", lines(kLists));
    // 1 MiB of error text, then status 3.
    fake.script("pre", R"(head -c 1048570 /dev/zero | tr '\0' 'e' >&2; printf 'FINAL' >&2; exit 3)");
    QElapsedTimer clock;
    clock.start();
    NACImportError error = importFailure(database());
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(error.which(), NACImportError::Case::mdbJsonFailed);
    EXPECT_EQ(error.table(), QStringLiteral("pre"));
    EXPECT_EQ(error.message().size(), kMaximumMessageCharacters);
    EXPECT_TRUE(error.message().endsWith(QStringLiteral("eeeFINAL")));
    EXPECT_TRUE(error.errorDescription().startsWith(QStringLiteral("No se pudo leer la tabla pre: ")));

    const struct {
        const char* name;
        QByteArray script;
        QString spanish;
        QString english;
    } rows[] = {
        {"silent failure", "exit 1", QString(), QString()},
        {"not UTF-8", R"(printf '\377\376' >&2; exit 2)",
         QStringLiteral("la herramienta de importación terminó con el código 2."),
         QStringLiteral("the import tool ended with exit code 2.")},
        {"crash", "kill -SEGV $$",
         QStringLiteral("la herramienta de importación se detuvo de forma inesperada."),
         QStringLiteral("the import tool stopped unexpectedly.")},
        {"too much output",
         "head -c 300000000 /dev/zero | tr '\\0' '\\n'; exit 0",
         QStringLiteral("la tabla es demasiado grande para importarla."),
         QStringLiteral("the table is too large to import.")},
    };
    for (const QuillmereLanguagePreference language :
         {QuillmereLanguagePreference::spanish, QuillmereLanguagePreference::english}) {
        const ScopedInterfaceLanguage chosen(language);
        for (const auto& row : rows) {
            SCOPED_TRACE(rawValue(language).toStdString() + " " + row.name);
            fake.script("PreBase", row.script);
            error = importFailure(database());
            EXPECT_EQ(error.which(), NACImportError::Case::mdbJsonFailed);
            EXPECT_EQ(error.table(), QStringLiteral("PreBase"));
            EXPECT_EQ(error.message(),
                      language == QuillmereLanguagePreference::english ? row.english : row.spanish);
        }
    }
    // A long text of many lines is cut where a line begins.
    fake.script("PreBase", R"(i=0; while [ $i -lt 400 ]; do echo "mdb: page $i" >&2; i=$((i+1)); done; exit 1)");
    error = importFailure(database());
    EXPECT_LE(error.message().size(), kMaximumMessageCharacters);
    EXPECT_TRUE(error.message().startsWith(QStringLiteral("mdb: page ")));
    EXPECT_TRUE(error.message().endsWith(QStringLiteral("mdb: page 399\n")));

    // The first failing table ends the import before the second runs.
    EXPECT_EQ(fake.arguments().count(QStringLiteral("pre")), 1);
}

TEST(NACPreImport, AHungProgramIsEndedAtItsLimitOrWhenCancelled)
{
    using namespace NACPreImportService;
    FakeMdbJson fake;
    fake.script("PreBase", "exec sleep 30");
    Options options;
    options.tableTimeoutMs = 300;
    QElapsedTimer clock;
    clock.start();
    const NACImportError late = importFailure(database(), options);
    EXPECT_EQ(late.which(), NACImportError::Case::mdbJsonFailed);
    EXPECT_LT(clock.elapsed(), 10000);

    NACImportCancellation cancellation;
    options.tableTimeoutMs = 60000;
    options.cancellation = &cancellation;
    std::thread quit([&] {
        QThread::msleep(300);
        cancellation.cancel();
    });
    clock.restart();
    const NACImportError cancelled = importFailure(database(), options);
    quit.join();
    EXPECT_EQ(cancelled.which(), NACImportError::Case::mdbJsonFailed);
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(NACPreImport, PathsReachTheProgramAsOneAbsoluteArgumentOfARegularFile)
{
    using namespace NACPreImportService;
    FakeMdbJson fake;
    fake.table("PreBase", lines({R"({"IDL":1})"}));
    fake.table("pre", "");
    const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("names"));
    const QString odd = QStringLiteral("-x \"it's\"\nnew;$(touch owned).pre");
    QFile(folder + u'/' + odd).open(QIODevice::WriteOnly);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    importPresentation(odd, QStringLiteral("P"));
    QDir::setCurrent(previous);
    EXPECT_EQ(fake.arguments().first(), folder + u'/' + odd.left(odd.indexOf(u'\n')));
    EXPECT_FALSE(QFile::exists(folder + "/owned"));

    const QString link = folder + "/zero.pre";
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(link).constData()), 0);
    NamedPipe pipe(folder + "/pipe.pre");
    const qsizetype runs = fake.arguments().size();
    for (const QString& path : {folder, link, folder + "/pipe.pre", folder + "/missing.pre"}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(importFailure(path).which(), NACImportError::Case::mdbJsonFailed);
    }
    EXPECT_FALSE(pipe.releasedAReader());
    EXPECT_EQ(fake.arguments().size(), runs);

    Options missing;
    missing.program = QStringLiteral("mdb-json-that-is-not-installed");
    EXPECT_EQ(importFailure(database(), missing).which(), NACImportError::Case::mdbJsonNotFound);
}

// The real program on files that are no database: it fails, and says why.
TEST(NACPreImport, TheRealProgramRefusesFilesThatAreNoDatabase)
{
    if (ExternalProgram::locate(QStringLiteral("mdb-json")).isEmpty())
        GTEST_SKIP() << "mdb-json is not installed";
    const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("real"));
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {{"empty.pre", ""}, {"text.pre", "hola, esto no es una base de datos\n"},
                {"random.pre", QByteArray(8192, '\x5A')}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QFile file(folder + u'/' + QString::fromLatin1(row.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(row.bytes);
        file.close();
        const NACImportError error = importFailure(file.fileName());
        EXPECT_EQ(error.which(), NACImportError::Case::mdbJsonFailed);
        EXPECT_EQ(error.table(), QStringLiteral("PreBase"));
        EXPECT_TRUE(error.errorDescription().contains(QStringLiteral("PreBase")));
        // The look before the import names them as what they are.
        const NACImportError checked = checkFailure(file.fileName());
        EXPECT_EQ(checked.which(), NACImportError::Case::notAPresentation);
        EXPECT_EQ(checked.message(), QString::fromLatin1(row.name));
    }
}

// The look before the import reads the list table only, and tells a file of another kind from
// a presentation that cannot be read.
TEST(NACPreImport, TheLookBeforeTheImportTellsWhatTheFileIs)
{
    using namespace NACPreImportService;
    const ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
    const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("check"));
    const QString path = folder + "/Clase.pre";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a database the fake reads for it");
    file.close();
    const struct {
        const char* preBase; // the tool's run on the list table (shell)
        std::optional<NACImportError::Case> failure;
        const char* description;
    } rows[] = {
        {"printf '{\"IDL\":1}\\n'", std::nullopt, ""},
        {"printf 'Error: Table PreBase does not exist in this database.\\n' >&2; exit 1",
         NACImportError::Case::notAPresentation, "“Clase.pre” is not a NAC presentation."},
        {"exit 1", NACImportError::Case::notAPresentation,
         "“Clase.pre” is not a NAC presentation."},
        {"printf '{\"IDL\":0}\\n'", NACImportError::Case::noListsImported,
         "The presentation has no lists that can be imported."},
        {"printf 'disk I/O error' >&2; exit 2", NACImportError::Case::mdbJsonFailed,
         "Could not read the table PreBase: disk I/O error"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.preBase);
        FakeMdbJson fake;
        fake.script("PreBase", row.preBase);
        if (!row.failure) {
            EXPECT_NO_THROW(checkPresentation(path));
        } else {
            const NACImportError error = checkFailure(path);
            EXPECT_EQ(error.which(), *row.failure);
            EXPECT_EQ(error.errorDescription(), QString::fromUtf8(row.description));
        }
        EXPECT_EQ(fake.arguments(), (QStringList{path, "PreBase"})) << "the clips are not read";
    }
    Options missing;
    missing.program = QStringLiteral("mdb-json-that-is-not-installed");
    EXPECT_EQ(checkFailure(path, missing).which(), NACImportError::Case::mdbJsonNotFound);
}

} // namespace
