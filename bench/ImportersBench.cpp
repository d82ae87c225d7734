// What importing other tools' files costs, each beside the bare parse it cannot avoid: a
// 20,000-instance XML export against one QXmlStreamReader pass over its bytes, a 50,000-mark
// Chalkvane partial snapshot detected and converted (as the window's flow asks: kind, video name,
// import) against one parse of its JSON, and 20,000 mdb-json rows read as they arrive against
// parsing the same lines.

#include "app/OutsideFileImporters.h"
#include "importers/InstanceXMLImporter.h"
#include "importers/NACPreImportService.h"
#include "model/JsonCoding.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

namespace {

constexpr auto kMilli = benchmark::kMillisecond;

QByteArray xmlExport(int instances)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<file><ALL_INSTANCES>\n";
    for (int i = 0; i < instances; ++i) {
        xml += "<instance><ID>" + QByteArray::number(i) + "</ID><start>" +
               QByteArray::number(i * 1.5, 'f', 3) + "</start><end>" +
               QByteArray::number(i * 1.5 + 4, 'f', 3) + "</end><code>" +
               (i % 3 ? QByteArray("Offensive actions") : "Guard (" + QByteArray::number(i % 15) + ")") +
               "</code><label><group>Team</group><text>Home</text></label>"
               "<label><group>Action</group><text>Pick - Roll</text></label>"
               "<label><group>Game clock</group><text>09:58</text></label>"
               "<pos_x>12.5</pos_x><pos_y>4</pos_y></instance>\n";
    }
    return xml + "</ALL_INSTANCES></file>\n";
}

QByteArray partialSnapshot(int marks)
{
    QByteArray json = R"({"snapshot":{"media":{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF",
        "videoFilename":"partido.mp4","durationMs":3600000},"categories":[{"id":
        "0A0B0C0D-0000-4000-8000-000000000001","name":"Ataque","colorHex":"FF0000"}],"marks":[)";
    for (int i = 0; i < marks; ++i) {
        if (i)
            json += ',';
        json += R"({"id":")" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() +
                R"(","tInMs":)" + QByteArray::number(i * 1000) + R"(,"tOutMs":)" +
                QByteArray::number(i * 1000 + 4000) +
                R"(,"categoryId":"0A0B0C0D-0000-4000-8000-000000000001","note":"Bloqueo directo",)"
                R"("author":"Ana","createdAt":700000000.5,"descriptorIds":[]})";
    }
    return json + "]}}";
}

QByteArray mdbJsonLines(int rows)
{
    QByteArray lines;
    for (int i = 1; i <= rows; ++i) {
        lines += R"({"IdML":)" + QByteArray::number(i) + R"(,"IDL":)" + QByteArray::number(i % 40 + 1) +
                 R"(,"Visible":1,"NombreVideo":"Partido )" + QByteArray::number(i % 4) +
                 R"(.mp4","TI":)" + QByteArray::number(i * 25) + R"(,"TF":)" +
                 QByteArray::number(i * 25 + 100) +
                 R"(,"FpsPre2":25,"VideoRate":25,"CatName":"Bloqueo","Descripcion":"Corte",)"
                 R"("OrdenS":)" + QByteArray::number(i) +
                 R"(,"Observador":"Ana","Color":16711680,"Comentario":"sin uso"})" "\r\n";
    }
    return lines;
}

Media benchMedia()
{
    Media media;
    media.id = QUuid::createUuid();
    media.videoFilename = QStringLiteral("partido.mp4");
    media.fps = 25;
    return media;
}

void BM_XmlBareReaderPass(benchmark::State& state)
{
    const QByteArray xml = xmlExport(20000);
    for (auto _ : state) {
        QXmlStreamReader reader(xml);
        qsizetype tokens = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
}
BENCHMARK(BM_XmlBareReaderPass)->Unit(kMilli);

void BM_XmlImport20000Instances(benchmark::State& state)
{
    const QByteArray xml = xmlExport(20000);
    const Media media = benchMedia();
    for (auto _ : state) {
        InstanceXMLImporter importer;
        benchmark::DoNotOptimize(
            importer.importData(xml, media.id, media, BasketballCourtRegulation::fiba));
    }
}
BENCHMARK(BM_XmlImport20000Instances)->Unit(kMilli);

void BM_ChalkvaneBareParse(benchmark::State& state)
{
    const QByteArray json = partialSnapshot(50000);
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJsonDocument(json));
}
BENCHMARK(BM_ChalkvaneBareParse)->Unit(kMilli);

void BM_ChalkvaneDetectAndConvert50000Marks(benchmark::State& state)
{
    const Media media = benchMedia();
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh copy each time, as each received file is: nothing is kept from the last one.
        const QByteArray json = partialSnapshot(50000);
        OutsideFileImporters importers;
        state.ResumeTiming();
        benchmark::DoNotOptimize(importers.chalkvanePayloadKind(json));
        benchmark::DoNotOptimize(importers.chalkvaneVideoFilename(json));
        benchmark::DoNotOptimize(importers.importChalkvaneAnalysis(json, media));
    }
}
BENCHMARK(BM_ChalkvaneDetectAndConvert50000Marks)->Unit(kMilli);

void BM_MdbJsonBareLineParse(benchmark::State& state)
{
    const QByteArray lines = mdbJsonLines(20000);
    for (auto _ : state) {
        qsizetype objects = 0;
        for (const QByteArray& line : lines.split('\n')) {
            if (parseJsonDocumentIfValid(line.trimmed()))
                ++objects;
        }
        benchmark::DoNotOptimize(objects);
    }
}
BENCHMARK(BM_MdbJsonBareLineParse)->Unit(kMilli);

void BM_MdbJsonRows20000(benchmark::State& state)
{
    const QByteArray lines = mdbJsonLines(20000);
    const QList<std::string> columns = {"Visible", "IDL",   "NombreVideo", "IdML",
                                        "FpsPre2", "VideoRate", "TI", "TF", "CatName",
                                        "Descripcion", "OrdenS", "Observador"};
    for (auto _ : state) {
        // In pipe-sized chunks, as the program's output arrives.
        NACPreImportService::RowReader reader(columns);
        for (qsizetype at = 0; at < lines.size(); at += 65536)
            reader.append(lines.mid(at, 65536));
        reader.finish();
        benchmark::DoNotOptimize(reader.takeRows());
    }
}
BENCHMARK(BM_MdbJsonRows20000)->Unit(kMilli);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
