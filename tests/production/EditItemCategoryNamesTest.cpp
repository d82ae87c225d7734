// The production screen's «Editar clip» sheet as a screen reader meets it, over the application's
// presenters and the real store in a temporary folder.

#include "DazudadureTestSupport.h"
#include "platform/Localization.h"
#include "production/EditItemCategoryModal.h"
#include "production/ProductionScreenSheetPresenters.h"
#include "production/ProductionSheetTestPresenters.h"

#include <QAccessible>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

class EditItemCategoryNames : public DazudadureScreenTest {
protected:
    ProductionScreenPresenters& screenPresenters() override
    {
        if (!sheets) {
            sheets = std::make_unique<ProductionSheetTestPresenters>(
                *state, *store, *defaults, [this]() -> QWidget* { return screen.get(); });
        }
        return *sheets;
    }

    void TearDown() override
    {
        screen.reset();
        sheets.reset();
        DazudadureScreenTest::TearDown();
    }

    std::unique_ptr<ProductionScreenSheetPresenters> sheets;
};

// Each field is named by the caption above it: its placeholder is gone once it holds text.
TEST_F(EditItemCategoryNames, FieldsAreNamedByTheirCaptions)
{
    screen->editItem(itemIds(listId)[1]);
    auto* sheet = qobject_cast<EditItemCategoryModal*>(screen->presentedSheet());
    ASSERT_TRUE(sheet);
    const std::pair<const char*, const char*> rows[] = {
        {"nameField", "production.nombre.en.la.lista"},
        {"noteField", "production.nota"},
    };
    for (const auto& [objectName, key] : rows) {
        SCOPED_TRACE(objectName);
        auto* field = sheet->findChild<QLineEdit*>(QString::fromLatin1(objectName));
        ASSERT_TRUE(field);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        ASSERT_TRUE(accessible);
        EXPECT_EQ(accessible->text(QAccessible::Name), localizedAppString(QString::fromLatin1(key)));
    }
}

} // namespace
