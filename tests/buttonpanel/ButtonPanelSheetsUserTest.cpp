#include "ButtonPanelViewTestSupport.h"

#include "buttonpanel/BulkTextSheets.h"
#include "buttonpanel/ButtonLayoutModals.h"
#include "buttonpanel/ButtonPanelEditingSheetsModifier.h"
#include "buttonpanel/ButtonPanelEditingToolbarRow.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "ui/ModalCards.h"
#include "ui/ModalSheetFrame.h"

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

// The toolbar row, the bulk text sheet and the saved-layout picker, driven from the canvas view.
class ButtonPanelSheetsUser : public ButtonPanelViewFixture {
protected:
    void showEditing()
    {
        ButtonPanelViewOptions options;
        options.showsFloatingEditChrome = true;
        show(true, options);
    }

    QToolButton* toolbarButton(const char* name) const
    {
        return view->toolbarRow()->findChild<QToolButton*>(name);
    }

    BulkEditButtonsSheet* bulkSheet() const
    {
        return view->findChild<ButtonPanelEditingSheetsModifier*>()->bulkSheet();
    }
    ButtonLayoutPickerModal* picker() const
    {
        return view->findChild<ButtonPanelEditingSheetsModifier*>()->layoutPicker();
    }
};

TEST_F(ButtonPanelSheetsUser, BulkSheetFillApplyAndCancel)
{
    showEditing();
    ASSERT_TRUE(view->toolbarRow()->isVisible());
    toolbarButton("bulkButtonsButton")->click();
    ASSERT_NE(bulkSheet(), nullptr);
    EXPECT_TRUE(model->showingBulkEditSheet());
    EXPECT_EQ(bulkSheet()->editor()->toPlainText(), "A\nB\nC\nd");

    bulkSheet()->editor()->setPlainText("Rebote\n  \npase");
    EXPECT_EQ(model->bulkEditDraftText(), "Rebote\n  \npase");
    bulkSheet()->footer()->cancelButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->showingBulkEditSheet());
    EXPECT_EQ(model->bulkEditDraftText(), "Rebote\n  \npase"); // cancel keeps the draft
    EXPECT_EQ(savedButtons().size(), 7);

    // Opening again starts from the panel's text; fill replaces what was typed.
    toolbarButton("bulkButtonsButton")->click();
    EXPECT_EQ(bulkSheet()->editor()->toPlainText(), "A\nB\nC\nd");
    bulkSheet()->editor()->setPlainText("Rebote\npase");
    bulkSheet()->footer()->secondaryButtons().first()->click();
    EXPECT_EQ(bulkSheet()->editor()->toPlainText(), "A\nB\nC\nd");
    bulkSheet()->editor()->setPlainText("Rebote\npase\nA");
    bulkSheet()->footer()->primaryButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->showingBulkEditSheet());
    const QList<ButtonDefinition> saved = savedButtons();
    ASSERT_EQ(saved.size(), 10);
    EXPECT_EQ(saved[7].title, "Rebote");
    EXPECT_EQ(saved[7].type, ButtonType::category);
    EXPECT_EQ(saved[8].type, ButtonType::descriptor);
    EXPECT_EQ(saved[9].title, "A (2)");
    EXPECT_EQ(saved[9].backgroundColor, a.backgroundColor); // the colour of the category A
}

TEST_F(ButtonPanelSheetsUser, ApplyingOnlyBlankLinesChangesNothing)
{
    showEditing();
    toolbarButton("bulkButtonsButton")->click();
    bulkSheet()->editor()->setPlainText("  \n\t\n");
    bulkSheet()->footer()->primaryButton()->click();
    EXPECT_FALSE(model->showingBulkEditSheet());
    EXPECT_EQ(savedButtons().size(), 7);
}

TEST_F(ButtonPanelSheetsUser, AddButtonsAndArrangeFromTheToolbar)
{
    showEditing();
    toolbarButton("addCategoryButton")->click();
    toolbarButton("addDescriptorButton")->click();
    QList<ButtonDefinition> saved = savedButtons();
    ASSERT_EQ(saved.size(), 9);
    EXPECT_EQ(saved[7].title, "C (2)");
    EXPECT_EQ(saved[8].title, "D (2)");

    QMenu* menu = view->toolbarRow()->arrangeMenu();
    auto enabledCount = [menu] {
        int count = 0;
        for (QAction* action : menu->actions())
            count += !action->isSeparator() && action->isEnabled();
        return count;
    };
    EXPECT_EQ(enabledCount(), 0);
    click(centerOf(a.id));
    EXPECT_EQ(enabledCount(), 2);
    click(centerOf(c.id), Qt::ControlModifier);
    EXPECT_EQ(enabledCount(), 12);
    menu->findChild<QAction*>("marking.igualar.anchos.al.mayor")->trigger();
    menu->findChild<QAction*>("marking.distribuir.horizontalmente")->trigger();
    EXPECT_EQ(findButton(savedButtons(), c.id)->frame, QRectF(267, 140, 160, 50));
}

TEST_F(ButtonPanelSheetsUser, SavedLayoutPickerLoadsAnotherPanel)
{
    writePanel("Otra botonera", standardPanel({makeButton("Rebote")}));
    showEditing();
    toolbarButton("openLayoutButton")->click();
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->layouts(), QStringList({"Otra botonera", "Panel"}));
    EXPECT_EQ(picker()->selectedLayout(), "Otra botonera"); // the first, selected at once
    EXPECT_TRUE(picker()->footer()->primaryButton()->isEnabled());
    picker()->rows()[1]->setSelected(false);
    picker()->selectLayout("Panel");
    picker()->selectLayout("Otra botonera");
    picker()->footer()->primaryButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->showingLayoutPicker());
    EXPECT_EQ(model->currentLayoutName(), "Otra botonera");
    EXPECT_NE(findTitled(model->buttons(), "Rebote"), nullptr);

    // Closing the picker without choosing leaves the panel loaded.
    toolbarButton("openLayoutButton")->click();
    picker()->footer()->cancelButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->showingLayoutPicker());
    EXPECT_EQ(model->currentLayoutName(), "Otra botonera");
}

TEST_F(ButtonPanelSheetsUser, ExternalSheetHostingPresentsNothing)
{
    ButtonPanelViewOptions options;
    options.externalSheetHosting = true;
    show(true, options);
    model->setShowingLayoutPicker(true);
    model->setShowingBulkEditSheet(true);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_EQ(bulkSheet(), nullptr);
}

TEST_F(ButtonPanelSheetsUser, PickerWithoutSavedLayouts)
{
    QDir(panelFolder()).removeRecursively();
    QDir().mkpath(panelFolder());
    int chosen = 0;
    ButtonLayoutPickerModal modal(store(), [&](const QString&) { ++chosen; });
    modal.present();
    EXPECT_TRUE(modal.layouts().isEmpty());
    ASSERT_NE(modal.emptyMessage(), nullptr);
    EXPECT_EQ(modal.emptyMessage()->text(),
              localizedAppString("marking.no.hay.botoneras.guardadas"));
    EXPECT_EQ(modal.footer()->primaryButton(), nullptr);
    modal.footer()->cancelButton()->click();
    EXPECT_EQ(chosen, 0);
}

// The sentence is looked up by its Spanish text in the language in force.
TEST(UsePromptSentence, FollowsTheLanguage)
{
    const std::pair<const char*, const char*> rows[] = {
        {"english", "«Ataque» will be used when you create a new analysis. If you open a saved "
                    "one, the panel saved in that file is used."},
        {"spanish", "«Ataque» se aplicará al crear un análisis nuevo. Si abres uno ya guardado, "
                    "se usará la botonera guardada en ese archivo."},
    };
    for (const auto& [language, expected] : rows) {
        UserDefaults::standard().setString(kLanguagePreferenceKey, language);
        EXPECT_EQ(ButtonLayoutUsePromptModal::sentenceText("Ataque"), QString::fromUtf8(expected))
            << language;
    }
    UserDefaults::standard().remove(kLanguagePreferenceKey);
}

TEST_F(ButtonPanelSheetsUser, UsePromptAnswers)
{
    QStringList calls;
    {
        ButtonLayoutUsePromptModal prompt(
            "Equipo A", [&] { calls << "use"; }, [&] { calls << "skip"; });
        prompt.present();
        EXPECT_TRUE(prompt.sentence()->text().startsWith(QString::fromUtf8("«Equipo A»")));
        prompt.footer()->primaryButton()->click();
        EXPECT_FALSE(prompt.isVisible());
    }
    {
        ButtonLayoutUsePromptModal prompt(
            "Equipo A", [&] { calls << "use"; }, [&] { calls << "skip"; });
        prompt.present();
        prompt.footer()->cancelButton()->click();
    }
    EXPECT_EQ(calls, QStringList({"use", "skip"}));
}

TEST_F(ButtonPanelSheetsUser, PickerBulkSheetDisablesApplyOnBlankText)
{
    QString draft;
    int applied = 0;
    BulkPickerTextSheet::Config config;
    config.title = "marking.crear.botones.desde.texto";
    config.subtitle = "marking.una.linea.un.boton.tras.quitar.espacios.al.inicio.";
    config.text = "  ";
    config.onTextChanged = [&](const QString& text) { draft = text; };
    config.onApply = [&] { ++applied; };
    BulkPickerTextSheet sheet(config);
    EXPECT_FALSE(sheet.footer()->primaryButton()->isEnabled());
    EXPECT_TRUE(sheet.footer()->secondaryButtons().isEmpty());
    sheet.editor()->setPlainText("Cuernos");
    EXPECT_EQ(draft, "Cuernos");
    EXPECT_TRUE(sheet.footer()->primaryButton()->isEnabled());
    sheet.footer()->primaryButton()->click();
    EXPECT_EQ(applied, 1);
}
