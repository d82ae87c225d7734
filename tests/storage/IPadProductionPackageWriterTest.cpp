#include "StoreTestSupport.h"

#include "storage/IPadProductionPackageWriter.h"

#include <functional>
#include <limits>
#include <random>
#include <vector>

// The package written straight from the snapshot must be the bytes the JSON library writes for
// the same tree. The tree is built here as the store built it before it wrote the text itself.

namespace {

Json referenceMark(const Mark& mark)
{
    Json object = Json::object();
    object["id"] = uuidText(mark.id);
    object["mediaId"] = uuidText(mark.mediaId);
    object["tInMs"] = mark.tInMs;
    object["tOutMs"] = mark.tOutMs;
    object["note"] = mark.note;
    object["categoryId"] = uuidText(mark.categoryId);
    if (!mark.descriptorIds.isEmpty())
        object["descriptorIds"] = jsonArray(mark.descriptorIds, uuidText);
    return object;
}

template <class Tag> Json referenceTags(const QList<Tag>& tags)
{
    return jsonArray(tags, [](const Tag& tag) {
        Json object = Json::object();
        object["id"] = uuidText(tag.id);
        object["name"] = tag.name;
        object["colorHex"] = tag.colorHex;
        return object;
    });
}

void referenceTrimmed(Json& object, const char* key, const std::optional<QString>& text)
{
    if (text && !text->trimmed().isEmpty())
        object[key] = text->trimmed();
}

std::optional<Json> referenceList(const ProductionList& list, const QSet<QUuid>& markIds)
{
    QList<ProductionItem> items = list.items;
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return precedesInItemOrder(a.position, a.id, b.position, b.id);
    });
    Json itemObjects = Json::array();
    qint64 number = 0;
    for (const ProductionItem& item : items) {
        if (item.kind != ProductionItemKind::clip || !item.markId)
            continue;
        const qint64 position = number++;
        if (!markIds.contains(*item.markId))
            continue;
        Json object = Json::object();
        object["id"] = uuidText(item.id);
        object["markId"] = uuidText(*item.markId);
        object["position"] = position;
        putOptional(object, "overrideInMs", item.overrideInMs);
        putOptional(object, "overrideOutMs", item.overrideOutMs);
        referenceTrimmed(object, "titleOverride", item.titleOverride);
        referenceTrimmed(object, "clipDescription", item.clipDescription);
        referenceTrimmed(object, "displayCategoryName", item.displayCategoryName);
        itemObjects.push_back(std::move(object));
    }
    if (itemObjects.empty())
        return std::nullopt;
    Json object = Json::object();
    object["id"] = uuidText(list.id);
    object["name"] = list.name;
    object["items"] = std::move(itemObjects);
    return object;
}

struct Reference {
    QByteArray bytes;
    qsizetype lists = 0;
};

std::optional<Reference> referencePackage(const ProductionSnapshot& production)
{
    const auto& embedded = production.embeddedAnalysisSnapshot;
    const bool fromEmbedded = embedded && !embedded->marks.isEmpty();
    const QList<Mark>& marks = fromEmbedded ? embedded->marks : production.marks;
    if (marks.isEmpty())
        return std::nullopt;
    QSet<QUuid> markIds;
    for (const Mark& mark : marks)
        markIds.insert(mark.id);
    Json lists = Json::array();
    for (const ProductionList& list : production.manualLists) {
        if (auto object = referenceList(list, markIds))
            lists.push_back(std::move(*object));
    }
    if (lists.empty())
        return std::nullopt;
    Json analysis = Json::object();
    analysis["marks"] = jsonArray(marks, referenceMark);
    analysis["categories"] =
        referenceTags(fromEmbedded ? embedded->categories : production.categories);
    analysis["descriptors"] =
        referenceTags(fromEmbedded ? embedded->descriptors : production.descriptors);
    Json package = Json::object();
    package["embeddedAnalysisSnapshot"] = std::move(analysis);
    const qsizetype count = qsizetype(lists.size());
    package["manualLists"] = std::move(lists);
    if (production.mediaIdToVideoFilename && !production.mediaIdToVideoFilename->isEmpty()) {
        Json names = Json::object();
        for (auto it = production.mediaIdToVideoFilename->cbegin();
             it != production.mediaIdToVideoFilename->cend(); ++it)
            names[it.key().toStdString()] = it.value();
        package["mediaIdToVideoFilename"] = std::move(names);
    }
    if (production.mediaId)
        package["mediaId"] = uuidText(*production.mediaId);
    return Reference{dumpJsonDocument(package), count};
}

QString units(std::initializer_list<char16_t> codes)
{
    QString text;
    for (const char16_t code : codes)
        text.append(QChar(code));
    return text;
}

// Every ASCII character, the ends of each UTF-8 length, noncharacters and direction marks.
QString awkwardText()
{
    QString text;
    for (char16_t c = 0; c < 0x80; ++c)
        text.append(QChar(c));
    text += units({0x80, 0xA0, 0x7FF, 0x800, 0x200E, 0x202E, 0x2028, 0x3000, 0xD7FF, 0xE000,
                   0xFEFF, 0xFFFD, 0xFFFE, 0xFFFF});
    text += QString::fromUtf8("ñ Ü 漢字 😀👍🏽 𝄞 \xF4\x8F\xBF\xBF");
    return text;
}

// Texts a seeded generator makes from all kinds of units, a lone surrogate now and then.
class TextSource {
public:
    QString next()
    {
        QString text;
        const int length = int(m_random() % 24);
        for (int i = 0; i < length; ++i) {
            switch (m_random() % 8) {
            case 0:
                text.append(QChar(char16_t(m_random() % 0x20)));
                break;
            case 1:
                text.append(QChar(char16_t(0x80 + m_random() % 0x780)));
                break;
            case 2:
                text.append(QChar(char16_t(0x800 + m_random() % (0xD800 - 0x800))));
                break;
            case 3: {
                const char32_t code = char32_t(0x10000 + m_random() % 0x100000);
                text.append(QChar(QChar::highSurrogate(code)));
                text.append(QChar(QChar::lowSurrogate(code)));
                break;
            }
            case 4:
                if (m_random() % 16 == 0)
                    text.append(QChar(char16_t(0xD800 + m_random() % 0x800)));
                break;
            default:
                text.append(QChar(char16_t(0x20 + m_random() % 0x60)));
            }
        }
        return text;
    }
    // Any 64-bit value, both signs (the conversion wraps; a difference of two would overflow).
    qint64 number() { return qint64(m_random()); }

private:
    std::mt19937_64 m_random{20240601};
};

ProductionSnapshot withLists(QList<Mark> marks, int lists)
{
    ProductionSnapshot production;
    production.mediaId = QUuid::createUuid();
    production.marks = std::move(marks);
    for (int l = 0; l < lists; ++l) {
        ProductionList list = makeList(QStringLiteral("Lista %1").arg(l), 0);
        for (qsizetype i = 0; i < production.marks.size(); ++i)
            list.items.append(makeClipItem(production.marks[i].id, i));
        production.manualLists.append(list);
    }
    return production;
}

QList<Mark> marksOf(int count)
{
    QList<Mark> marks;
    const QUuid media = QUuid::createUuid();
    for (int i = 0; i < count; ++i)
        marks.append(makeMark(media, 1000 * i, 1000 * i + 700));
    return marks;
}

struct PackageCase {
    const char* name;
    std::function<ProductionSnapshot()> make;
};

const std::vector<PackageCase>& packageCases()
{
    static const std::vector<PackageCase> cases{
        {"plain production of its own marks", [] { return withLists(marksOf(3), 2); }},
        {"embedded analysis with marks wins over the production's",
         [] {
             ProductionSnapshot production = withLists(marksOf(2), 1);
             EmbeddedAnalysisSnapshot embedded;
             embedded.marks = production.marks;
             embedded.marks[0].note = QStringLiteral("embebida");
             embedded.categories = {{QUuid::createUuid(), "Ataque", "#FF3B30"}};
             embedded.descriptors = {{QUuid::createUuid(), "Rápido", "#00FF00"}};
             production.marks.append(makeMark(QUuid::createUuid()));
             production.categories = {{QUuid::createUuid(), "Propia", "#000000"}};
             production.embeddedAnalysisSnapshot = embedded;
             return production;
         }},
        {"embedded analysis without marks leaves the production's",
         [] {
             ProductionSnapshot production = withLists(marksOf(2), 1);
             production.embeddedAnalysisSnapshot = EmbeddedAnalysisSnapshot{};
             production.embeddedAnalysisSnapshot->categories = {
                 {QUuid::createUuid(), "Ignorada", "#111111"}};
             production.descriptors = {{QUuid::createUuid(), "Defensa", "#222222"}};
             return production;
         }},
        {"every escape and awkward unit in every text",
         [] {
             ProductionSnapshot production = withLists(marksOf(2), 1);
             production.marks[0].note = awkwardText();
             production.marks[1].note = QStringLiteral("a/b \\ \"c\" </script>");
             production.categories = {{QUuid::createUuid(), awkwardText(), awkwardText()}};
             production.descriptors = {{QUuid::createUuid(), QString(), QString()}};
             production.manualLists[0].name = awkwardText();
             ProductionItem& item = production.manualLists[0].items[0];
             item.titleOverride = awkwardText();
             item.clipDescription = QStringLiteral("\t línea\nsiguiente \r");
             item.displayCategoryName = QString::fromUtf8("\xE3\x80\x80 Ataque \xC2\xA0");
             production.mediaIdToVideoFilename = QMap<QString, QString>{
                 {awkwardText(), awkwardText()}, {"B6E1", "Final/../\"x\".mp4"}};
             return production;
         }},
        {"lone surrogates, alone, at the end and before another unit",
         [] {
             ProductionSnapshot production = withLists(marksOf(3), 1);
             production.marks[0].note = units({'a', 0xD800});
             production.marks[1].note = units({0xDC00, 'b', '"'});
             production.marks[2].note = units({0xD83D, 0xD83D, 0xDE00, '\n'});
             production.manualLists[0].name = units({0xDFFF});
             // Two keys of one UTF-8 form are one key in the library's object.
             production.mediaIdToVideoFilename = QMap<QString, QString>{
                 {units({'k', 0xD800}), "primero"}, {units({'k', 0xDBFF}), "segundo"},
                 {"k", units({0xDC01})}};
             return production;
         }},
        {"lists that keep nothing, empty texts and blank overrides",
         [] {
             ProductionSnapshot production = withLists(marksOf(2), 1);
             production.marks[0].note.clear();
             ProductionList empty = makeList(QString(), 0);
             ProductionList missing = makeList("Sin marcas", 3);
             ProductionList cards = makeList("Solo rótulos", 0);
             ProductionItem card;
             card.id = QUuid::createUuid();
             card.kind = ProductionItemKind::titleCard;
             card.markId = production.marks[0].id;
             cards.items = {card};
             ProductionList unlinked = makeList("Sin enlace", 0);
             unlinked.items = {makeClipItem(std::nullopt)};
             production.manualLists = {empty, missing, cards, unlinked,
                                       production.manualLists[0]};
             ProductionItem& item = production.manualLists[4].items[0];
             item.titleOverride = QStringLiteral("   ");
             item.clipDescription = QString();
             item.displayCategoryName = QStringLiteral("\n\t");
             production.mediaIdToVideoFilename = QMap<QString, QString>{};
             production.mediaId.reset();
             return production;
         }},
        {"big and negative numbers, overrides, positions counted over missing marks",
         [] {
             ProductionSnapshot production = withLists(marksOf(3), 1);
             production.marks[0].tInMs = std::numeric_limits<qint64>::min();
             production.marks[0].tOutMs = std::numeric_limits<qint64>::max();
             production.marks[1].tInMs = -1;
             production.marks[1].tOutMs = 0;
             production.marks[1].descriptorIds = {QUuid::createUuid(), QUuid()};
             ProductionList& list = production.manualLists[0];
             list.items[0].overrideInMs = std::numeric_limits<qint64>::max();
             list.items[0].overrideOutMs = std::numeric_limits<qint64>::min();
             list.items[1].overrideOutMs = 0;
             list.items[1].position = std::numeric_limits<qint64>::max();
             list.items[2].position = -5;
             list.items.insert(1, makeClipItem(QUuid::createUuid(), 0));
             list.items.append(makeClipItem(production.marks[2].id, 0));
             production.mediaId = QUuid();
             return production;
         }},
        {"dates and fields the package leaves out",
         [] {
             ProductionSnapshot production = withLists(marksOf(2), 1);
             production.customName = QStringLiteral("Final");
             production.lastOpenedAt = Date{-978307200.5};
             production.marks[0].createdAt = Date{1e12};
             production.marks[0].author = QStringLiteral("Entrenador");
             production.marks[0].courtNormX = 0.25;
             production.manualLists[0].createdAt = Date{86400.125};
             production.manualLists[0].tintColorHex = QStringLiteral("#ABCDEF");
             production.manualLists[0].items[0].externalVideoFilename = QStringLiteral("x.mp4");
             production.manualLists[0].items[0].diagramPlaybackSpeed = 0.375;
             return production;
         }},
        {"a seeded mix of texts and numbers over many lists",
         [] {
             TextSource source;
             ProductionSnapshot production;
             production.mediaId = QUuid::createUuid();
             for (int i = 0; i < 300; ++i) {
                 Mark mark = makeMark(QUuid::createUuid(), source.number(), source.number());
                 mark.note = source.next();
                 production.marks.append(mark);
             }
             for (int t = 0; t < 5; ++t) {
                 production.categories.append({QUuid::createUuid(), source.next(), source.next()});
                 production.descriptors.append({QUuid::createUuid(), source.next(), source.next()});
             }
             for (int l = 0; l < 6; ++l) {
                 ProductionList list = makeList(source.next(), 0);
                 for (int i = 0; i < 80; ++i) {
                     const bool found = source.number() % 5 != 0;
                     ProductionItem item = makeClipItem(
                         found ? production.marks[i * 3 + l % 3].id : QUuid::createUuid(),
                         source.number() % 7);
                     item.titleOverride = source.next();
                     if (i % 3 == 0)
                         item.clipDescription = source.next();
                     if (i % 4 == 0)
                         item.overrideInMs = source.number();
                     list.items.append(item);
                 }
                 production.manualLists.append(list);
             }
             production.mediaIdToVideoFilename = QMap<QString, QString>{};
             for (int i = 0; i < 20; ++i)
                 production.mediaIdToVideoFilename->insert(source.next(), source.next());
             return production;
         }},
    };
    return cases;
}

TEST(IPadPackageWriter, WritesTheLibrarysBytesForTheSameTree)
{
    for (const PackageCase& packageCase : packageCases()) {
        SCOPED_TRACE(packageCase.name);
        const ProductionSnapshot production = packageCase.make();
        const auto expected = referencePackage(production);
        ASSERT_TRUE(expected);
        const auto written = writeIPadProductionPackage(production);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->document, expected->bytes);
        EXPECT_EQ(written->listCount, expected->lists);
        EXPECT_EQ(iPadProductionPackageListCount(production), expected->lists);
        EXPECT_EQ(PersistenceManager::buildIPadProductionPackage(production), expected->bytes);
        EXPECT_NO_THROW(parseJsonDocument(written->document));
    }
}

TEST(IPadPackageWriter, NothingWithoutMarksOrWithoutAListThatKeepsOne)
{
    ProductionSnapshot noMarks = withLists(marksOf(0), 1);
    noMarks.manualLists = {makeList("Lista", 2)};
    noMarks.embeddedAnalysisSnapshot = EmbeddedAnalysisSnapshot{};
    ProductionSnapshot noList = withLists(marksOf(2), 0);
    ProductionSnapshot listsLoseAll = withLists(marksOf(2), 0);
    listsLoseAll.manualLists = {makeList("Sin marcas", 2), makeList("Vacía", 0)};
    for (const auto* production : {&noMarks, &noList, &listsLoseAll}) {
        EXPECT_FALSE(referencePackage(*production));
        EXPECT_FALSE(writeIPadProductionPackage(*production));
        EXPECT_FALSE(iPadProductionPackageListCount(*production));
    }
}

// A package far past the first guess of its size grows its buffer and stays whole.
TEST(IPadPackageWriter, TextsFarLongerThanGuessedStayWhole)
{
    ProductionSnapshot production = withLists(marksOf(40), 1);
    for (Mark& mark : production.marks)
        mark.note = QString(4000, QChar(0x1F)) + QString::fromUtf8("漢😀").repeated(500);
    const auto expected = referencePackage(production);
    const auto written = writeIPadProductionPackage(production);
    ASSERT_TRUE(expected && written);
    EXPECT_EQ(written->document, expected->bytes);
}

} // namespace
