#include "state/ProductionListVideoKeys.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

namespace {

Mark markOn(const QUuid& mediaId)
{
    Mark mark;
    mark.id = QUuid::createUuid();
    mark.mediaId = mediaId;
    return mark;
}

ProductionItem clipItem(const std::optional<QUuid>& markId,
                        const std::optional<QString>& external = std::nullopt)
{
    ProductionItem item;
    item.id = QUuid::createUuid();
    item.markId = markId;
    item.externalVideoFilename = external;
    return item;
}

Media mediaNamed(const QUuid& id, const QString& name)
{
    Media media;
    media.id = id;
    media.videoFilename = name;
    return media;
}

QString text(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

TEST(ProductionListVideoKeys, ReduceAListToItsVideos)
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QUuid c = QUuid::createUuid();
    const QUuid gone = QUuid::createUuid();
    const Mark onA1 = markOn(a);
    const Mark onA2 = markOn(a);
    const Mark onB = markOn(b);
    const Mark onC = markOn(c);
    const Mark onGone = markOn(gone);
    const QList<Mark> marks = {onA1, onA2, onB, onC, onGone, markOn(b)};
    const QMap<QString, QString> names = {{text(a), "Partido.MP4"},
                                          {text(b).toLower(), "Entreno.mov"}};
    const QList<Media> media = {mediaNamed(c, "Scout.v2.mp4"), mediaNamed(c, "Other.mp4")};

    struct Row {
        QList<ProductionItem> items;
        QSet<QString> keys;
        QString label;
    };
    const Row rows[] = {
        {{}, {}, ""},
        {{clipItem(std::nullopt)}, {}, ""},
        {{clipItem(onA1.id), clipItem(onA2.id)}, {"partido"}, "partido"},
        {{clipItem(onB.id)}, {"entreno"}, "entreno"},
        {{clipItem(onC.id)}, {"scout.v2"}, "scout"},
        {{clipItem(onGone.id), clipItem(QUuid::createUuid())}, {}, ""},
        {{clipItem(onA1.id, QStringLiteral("  Fuera.mp4 "))}, {"fuera"}, "fuera"},
        {{clipItem(onA1.id, QStringLiteral("   "))}, {"partido"}, "partido"},
        {{clipItem(std::nullopt, QStringLiteral("partido.mov")), clipItem(onA1.id)},
         {"partido"},
         "partido"},
        {{clipItem(onA1.id), clipItem(onB.id), clipItem(onC.id)},
         {"partido", "entreno", "scout.v2"},
         QStringLiteral("3 vídeos")},
    };
    for (const Row& row : rows) {
        ProductionList list;
        list.items = row.items;
        const QSet<QString> keys = productionListVideoKeys(list, marks, names, media);
        EXPECT_EQ(keys, row.keys) << row.label.toStdString();
        EXPECT_EQ(videoKeysLabel(keys), row.label);
    }
}
