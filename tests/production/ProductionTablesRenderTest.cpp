// The tables drawn with a fixture production, offscreen, into pictures a person can look at:
// set QM_TABLE_PICTURES to a folder to keep them.

#include "ProductionTablesTestSupport.h"
#include "platform/UserDefaults.h"
#include "production/tables/ListsTableView.h"
#include "production/tables/ProductionItemsTableView.h"
#include "production/tables/TableToolbarView.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct Picture {
    QString name;
    ProductionItemsTableInteractionMode mode;
};

class ProductionTablesPicture : public ::testing::TestWithParam<Picture> {};

TEST_P(ProductionTablesPicture, DrawsEveryKindOfRow)
{
    const QString folder = TestEnvironment::makeTempFolder("table-pictures");
    UserDefaults defaults(QDir(folder).filePath("defaults.ini"));
    TableFixture fixture;
    QList<ProductionItem> items;
    const char* notes[] = {"Buena circulación", "", "Pérdida en el poste", "", "Contraataque"};
    for (int i = 0; i < 5; ++i) {
        const Mark& mark =
            fixture.addMark(12000 * i + 3000, 12000 * i + 9500,
                            i % 2 ? QList<QUuid>{fixture.transition.id}
                                  : QList<QUuid>{fixture.press.id, fixture.transition.id},
                            QString::fromUtf8(notes[i]));
        items.append(fixture.clipOf(mark, items.size()));
    }
    items[1].projectionRowColorHex = QStringLiteral("#FEF9C3");
    items[2].isHiddenInProjection = true;
    items[3].detailedEdit = DetailedEditConfig{SlowMotionConfig{}, {}};
    items[4].linkedPlayId = QUuid::createUuid();
    items[4].linkedPlaybookId = QUuid::createUuid();
    ProductionItem card = TableFixture::item(ProductionItemKind::titleCard, items.size());
    card.titleOverride = QStringLiteral("Primer cuarto");
    items.insert(0, card);
    ProductionItem image = TableFixture::item(ProductionItemKind::staticImage, items.size());
    image.staticImageFilename = QStringLiteral("pizarra táctica.png");
    image.projectionRowColorHex = QStringLiteral("#DBEAFE");
    items.append(image);
    ProductionItem diagram = TableFixture::item(ProductionItemKind::diagram, items.size());
    diagram.diagramMode = ProductionDiagramMode::animation;
    diagram.displayCategoryName = QStringLiteral("Cuernos flex");
    items.append(diagram);

    ProductionItemsTableInputs inputs;
    inputs.items = items;
    inputs.listId = QUuid::createUuid();
    inputs.markLookup = fixture.lookup();
    inputs.categories = {fixture.attack};
    inputs.descriptors = {fixture.transition, fixture.press};
    inputs.mediaItems = {fixture.video};
    inputs.interactionMode = GetParam().mode;
    inputs.selectedItemIds = {items[3].id};
    inputs.checkedItemIds = {items[1].id, items[2].id};
    inputs.diagramLinkProvider =
        [](const ProductionItem& item) -> std::optional<std::pair<QUuid, QUuid>> {
        if (item.linkedPlayId && item.linkedPlaybookId)
            return std::make_pair(*item.linkedPlaybookId, *item.linkedPlayId);
        return std::nullopt;
    };

    QList<ProductionList> lists;
    const char* names[] = {"C · Ataque", "C · Defensa", "Mejores acciones", "D · Transición"};
    const char* tints[] = {"#FF3B30", "#0A84FF", nullptr, "#34C759"};
    for (int i = 0; i < 4; ++i) {
        ProductionList list;
        list.id = i == 0 ? *inputs.listId : QUuid::createUuid();
        list.name = QString::fromUtf8(names[i]);
        if (tints[i])
            list.tintColorHex = QString::fromLatin1(tints[i]);
        list.items = i == 0 ? items : items.mid(i);
        lists.append(list);
    }
    lists[2].curationRowColorHex = QStringLiteral("#FCE7F3");
    ListsTableInputs listInputs;
    listInputs.lists = lists;
    listInputs.markLookup = fixture.lookup();
    listInputs.activeListId = lists[0].id;

    TableToolbarInputs toolbar;
    toolbar.hasSelectedItems = true;
    toolbar.selectedItemsCount = 2;
    toolbar.markedItemsCount = 2;
    toolbar.hasCopiedItems = true;
    toolbar.onSelectAll = [] {};
    toolbar.onOrganizeByColor = [] {};
    toolbar.onOrganizeAscending = [] {};

    QWidget window;
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    auto* listsView = new ListsTableView(listInputs, defaults, &window);
    listsView->setFixedWidth(300);
    row->addWidget(listsView);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(new TableToolbarView(toolbar, &window));
    column->addWidget(new ProductionItemsTableView(inputs, defaults, &window));
    row->addLayout(column);
    window.resize(1500, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QImage picture = window.grab().toImage();
    EXPECT_EQ(picture.size(), window.size() * window.devicePixelRatio());
    EXPECT_TRUE(picture.save(QDir(folder).filePath(GetParam().name + ".png")));
    if (const QString keep = qEnvironmentVariable("QM_TABLE_PICTURES"); !keep.isEmpty())
        picture.save(QDir(keep).filePath(GetParam().name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ProductionTablesPicture,
    ::testing::Values(Picture{"production", ProductionItemsTableInteractionMode::production()},
                      Picture{"projection", ProductionItemsTableInteractionMode::projection(true)}),
    [](const auto& info) { return info.param.name.toStdString(); });

} // namespace
