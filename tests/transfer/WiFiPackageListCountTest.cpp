#include "storage/StoreTestSupport.h"

#include "model/JsonCoding.h"
#include "storage/PersistenceManager.h"
#include "transfer/QuillmereWiFiTransferService.h"

#include <gtest/gtest.h>

namespace {
// What reading the document whole would count.
std::optional<int> parsedCount(const QByteArray& document)
{
    const auto json = parseJsonDocumentIfValid(document);
    if (!json || !json->is_object() || !json->contains("manualLists") ||
        !(*json)["manualLists"].is_array())
        return std::nullopt;
    return int((*json)["manualLists"].size());
}
} // namespace

// The send counts the package's lists in one pass over its text: the same count as a parse.
TEST(WiFiPackageListCount, CountsTheTopLevelListsAsAParseWould)
{
    const char* documents[] = {
        R"({"manualLists":[]})",
        R"({"manualLists":[{"id":"a","items":[{"x":[1,2,{"y":"]"}]}]},{"name":"x,\"],{"}]})",
        R"( { "mediaId" : "manualLists", "embeddedAnalysisSnapshot" : {"manualLists":[1,2,3]},
             "manualLists" : [ {} , [ ] , "s" , 1 , null ] } )",
        R"({"manualLists":[7]})",
        R"({"other":[1,2],"list":{"manualLists":[]}})",
        R"({"manualLists":{"a":1}})",
        R"(["manualLists",[1,2]])",
        R"({"a":"\\","manualLists":[true,false]})",
        "",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        EXPECT_EQ(QuillmereWiFiTransferService::packageListCount(QByteArray(text)),
                  parsedCount(QByteArray(text)));
    }
    // A package as the store writes it, one of its three lists without a mark left out.
    ProductionSnapshot production = makeProduction(QUuid::createUuid(), 3);
    for (int i = 0; i < 2; ++i)
        for (const ProductionItem& item : production.manualLists[i].items) {
            Mark mark = makeMark(*production.mediaId);
            mark.id = *item.markId;
            mark.note = QStringLiteral("\"manualLists\":[1,2], {]");
            production.marks.append(mark);
        }
    const QByteArray package = *PersistenceManager::buildIPadProductionPackage(production);
    EXPECT_EQ(QuillmereWiFiTransferService::packageListCount(package), 2);
    EXPECT_EQ(parsedCount(package), 2);
}
