// Reading and writing whole documents against a plain nlohmann::json parse and dump of the same
// bytes, both in one run. Target: reading a document costs at most twice a plain parse of its
// bytes, and an object of very many keys reads in time that grows with its size, not its square.
// The documents' own parse is also measured against nlohmann's parse into the same ordered
// values (NlohmannParse), which it replaces; a library playbook of 500 plays of 10 steps is read
// both ways.

#include "BenchPlays.h"
#include "model/AnalysisSnapshot.h"
#include "model/JsonCoding.h"
#include "model/PlaybookDocument.h"
#include "model/ProductionSnapshot.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

constexpr int kMarkCount = 5000;
constexpr int kItemCount = 300;
constexpr int kFreezeFrameCount = 20;
constexpr int kCapturedImageBytes = 48 * 1024;

QUuid idFor(int kind, int index)
{
    return QUuid(uint(0x10000000 + kind), ushort(index >> 16), ushort(index), 0x8a, 0x1b, 0x2c,
                 0x3d, 0x4e, 0x5f, 0x60, 0x71);
}

Mark makeMark(int index)
{
    Mark mark;
    mark.id = idFor(1, index);
    mark.mediaId = idFor(0, 0);
    mark.tInMs = index * 4000;
    mark.tOutMs = index * 4000 + 6500;
    mark.categoryId = idFor(2, index % 12);
    mark.note = index % 5 == 0 ? QStringLiteral("Buena defensa en ayuda") : QString();
    mark.author = QStringLiteral("Entrenador");
    mark.createdAt = Date{760000000.0 + index};
    mark.descriptorIds = {idFor(3, index % 20), idFor(3, (index + 7) % 20)};
    if (index % 3 == 0) {
        mark.courtNormX = 0.25 + (index % 50) / 100.0;
        mark.courtNormY = 0.6;
    }
    return mark;
}

QList<Category> makeCategories()
{
    QList<Category> categories;
    for (int i = 0; i < 12; ++i)
        categories.append({idFor(2, i), QStringLiteral("Categoría %1").arg(i), "#FF8800"});
    return categories;
}

QList<Descriptor> makeDescriptors()
{
    QList<Descriptor> descriptors;
    for (int i = 0; i < 20; ++i)
        descriptors.append({idFor(3, i), QStringLiteral("Descriptor %1").arg(i), "#0088FF"});
    return descriptors;
}

QByteArray analysisBytes()
{
    AnalysisSnapshot analysis;
    analysis.id = idFor(9, 0);
    analysis.media.id = idFor(0, 0);
    analysis.media.videoFilename = QStringLiteral("Partido 3.mp4");
    analysis.media.videoPath = QUrl::fromLocalFile(QStringLiteral("/home/u/Videos/Partido 3.mp4"));
    analysis.media.fps = 29.97;
    analysis.media.durationMs = 5400000;
    analysis.media.createdAt = Date{760000000.0};
    for (int i = 0; i < kMarkCount; ++i)
        analysis.marks.append(makeMark(i));
    analysis.categories = makeCategories();
    analysis.descriptors = makeDescriptors();
    return dumpJsonDocument(analysis.toJson());
}

FreezeFrameObject makeObject(int index)
{
    FreezeFrameObject object;
    object.id = idFor(6, index);
    object.type = index % 2 ? FreezeFrameObjectType::arrow : FreezeFrameObjectType::text;
    object.position = {0.2, 0.3};
    object.size = {0.1, -0.2};
    object.colorHex = QStringLiteral("#FFFFFF");
    object.strokeWidth = 0.004;
    if (object.type == FreezeFrameObjectType::text) {
        object.text = QStringLiteral("Bloqueo directo");
        object.fontSize = 0.05;
    }
    return object;
}

ProductionItem makeItem(int index)
{
    ProductionItem item;
    item.id = idFor(4, index);
    item.markId = idFor(1, index);
    item.position = index % 30;
    item.titleOverride = QStringLiteral("Jugada %1").arg(index);
    item.clipDescription = QStringLiteral("Transición rápida tras rebote defensivo");
    if (index % 15 == 0) {
        DetailedEditConfig edit;
        edit.slowMotion =
            SlowMotionConfig{1000, 2500, SlowMotionFactor::half, 250, true, false, true};
        DetailedFreezeFrame frame;
        frame.id = idFor(5, index);
        frame.outputTimeMs = 1500;
        frame.durationMs = 3000;
        frame.capturedImageData = QByteArray(kCapturedImageBytes, char(index));
        frame.canvasSize = {1280, 720};
        for (int o = 0; o < 6; ++o)
            frame.objects.append(makeObject(index * 10 + o));
        edit.freezeFrames = {frame};
        item.detailedEdit = edit;
    }
    if (index % 50 == 1) {
        item.kind = ProductionItemKind::titleCard;
        item.titleCardConfig = ProductionTitleCardConfig::makeDefault(QStringLiteral("Portada"),
                                                                      QStringLiteral("Sub"));
        item.staticDurationMs = 3000;
    }
    return item;
}

QByteArray productionBytes()
{
    ProductionSnapshot production;
    production.mediaId = idFor(0, 0);
    for (int list = 0; list < kItemCount / 30; ++list) {
        ProductionList productionList;
        productionList.id = idFor(7, list);
        productionList.name = QStringLiteral("Lista %1").arg(list);
        productionList.createdAt = Date{760000000.0};
        for (int i = 0; i < 30; ++i)
            productionList.items.append(makeItem(list * 30 + i));
        production.manualLists.append(productionList);
    }
    for (int i = 0; i < kItemCount; ++i)
        production.marks.append(makeMark(i));
    production.categories = makeCategories();
    production.descriptors = makeDescriptors();
    production.projectionSession = ProductionProjectionSession::defaultSession();
    return dumpJsonDocument(production.toJson());
}

// One object of 128,000 keys (1.9 MB), as a damaged or hostile file may hold.
QByteArray manyKeysBytes()
{
    QByteArray text = "{";
    for (int i = 0; i < 128000; ++i)
        text += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":" + QByteArray::number(i);
    return text + '}';
}

QByteArray playbookLibraryBytes()
{
    PlaybookDocument library = PlaybookDocument::create(kLibraryPlaybookName, Date{760000000.0});
    for (int i = 0; i < 500; ++i)
        library.plays.append(benchPlay(QStringLiteral("Sistema %1").arg(i), i));
    return library.encodeFile();
}

const QByteArray& playbookLibraryDocument()
{
    static const QByteArray bytes = playbookLibraryBytes();
    return bytes;
}

const QByteArray& analysisDocument()
{
    static const QByteArray bytes = analysisBytes();
    return bytes;
}

const QByteArray& productionDocument()
{
    static const QByteArray bytes = productionBytes();
    return bytes;
}

const QByteArray& manyKeysDocument()
{
    static const QByteArray bytes = manyKeysBytes();
    return bytes;
}

void setBytes(benchmark::State& state, const QByteArray& bytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["documentBytes"] = double(bytes.size());
}

// The reference: nlohmann's plain json (keys in a std::map).
template <const QByteArray& (*Document)()> void BM_PlainParse(benchmark::State& state)
{
    const QByteArray& bytes = Document();
    for (auto _ : state) {
        nlohmann::json parsed = nlohmann::json::parse(bytes.cbegin(), bytes.cend());
        benchmark::DoNotOptimize(parsed);
    }
    setBytes(state, bytes);
}

// The documents' own parse, which keeps the keys in their order.
template <const QByteArray& (*Document)()> void BM_DocumentParse(benchmark::State& state)
{
    const QByteArray& bytes = Document();
    for (auto _ : state) {
        Json parsed = parseJsonDocument(bytes);
        benchmark::DoNotOptimize(parsed);
    }
    setBytes(state, bytes);
}

// nlohmann's parse into the documents' ordered values, as documents were parsed before.
template <const QByteArray& (*Document)()> void BM_NlohmannParse(benchmark::State& state)
{
    const QByteArray& bytes = Document();
    for (auto _ : state) {
        Json parsed = Json::parse(bytes.cbegin(), bytes.cend());
        benchmark::DoNotOptimize(parsed);
    }
    setBytes(state, bytes);
}

template <const QByteArray& (*Document)()> void BM_PlainDump(benchmark::State& state)
{
    const QByteArray& bytes = Document();
    const nlohmann::json parsed = nlohmann::json::parse(bytes.cbegin(), bytes.cend());
    for (auto _ : state) {
        std::string text = parsed.dump();
        benchmark::DoNotOptimize(text);
    }
    setBytes(state, bytes);
}

template <class T, const QByteArray& (*Document)()> void BM_Read(benchmark::State& state)
{
    const QByteArray& bytes = Document();
    for (auto _ : state) {
        T record = T::fromJson(parseJsonDocument(bytes));
        benchmark::DoNotOptimize(record);
    }
    setBytes(state, bytes);
}

template <class T, const QByteArray& (*Document)()>
void BM_ReadThroughNlohmann(benchmark::State& state)
{
    const QByteArray& bytes = Document();
    for (auto _ : state) {
        T record = T::fromJson(Json::parse(bytes.cbegin(), bytes.cend()));
        benchmark::DoNotOptimize(record);
    }
    setBytes(state, bytes);
}

template <class T, const QByteArray& (*Document)()> void BM_Write(benchmark::State& state)
{
    const QByteArray& bytes = Document();
    const T record = T::fromJson(parseJsonDocument(bytes));
    for (auto _ : state) {
        QByteArray written = dumpJsonDocument(record.toJson());
        benchmark::DoNotOptimize(written);
    }
    setBytes(state, bytes);
}

} // namespace

BENCHMARK(BM_PlainParse<analysisDocument>)
    ->Name("Analysis/PlainParse")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentParse<analysisDocument>)
    ->Name("Analysis/DocumentParse")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read<AnalysisSnapshot, analysisDocument>)
    ->Name("Analysis/Read")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDump<analysisDocument>)
    ->Name("Analysis/PlainDump")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write<AnalysisSnapshot, analysisDocument>)
    ->Name("Analysis/Write")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainParse<productionDocument>)
    ->Name("Production/PlainParse")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentParse<productionDocument>)
    ->Name("Production/DocumentParse")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read<ProductionSnapshot, productionDocument>)
    ->Name("Production/Read")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDump<productionDocument>)
    ->Name("Production/PlainDump")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write<ProductionSnapshot, productionDocument>)
    ->Name("Production/Write")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParse<analysisDocument>)
    ->Name("Analysis/NlohmannParse")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParse<productionDocument>)
    ->Name("Production/NlohmannParse")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainParse<playbookLibraryDocument>)
    ->Name("PlaybookLibrary/PlainParse")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParse<playbookLibraryDocument>)
    ->Name("PlaybookLibrary/NlohmannParse")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentParse<playbookLibraryDocument>)
    ->Name("PlaybookLibrary/DocumentParse")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadThroughNlohmann<PlaybookDocument, playbookLibraryDocument>)
    ->Name("PlaybookLibrary/ReadThroughNlohmann")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read<PlaybookDocument, playbookLibraryDocument>)
    ->Name("PlaybookLibrary/Read")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainParse<manyKeysDocument>)
    ->Name("ManyKeys/PlainParse")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentParse<manyKeysDocument>)
    ->Name("ManyKeys/DocumentParse")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
