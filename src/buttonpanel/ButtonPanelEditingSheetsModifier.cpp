#include "buttonpanel/ButtonPanelEditingSheetsModifier.h"

#include "buttonpanel/BulkTextSheets.h"
#include "buttonpanel/ButtonLayoutModals.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"

#include <QWidget>

ButtonPanelEditingSheetsModifier::ButtonPanelEditingSheetsModifier(ButtonPanelLayoutModel& model,
                                                                   bool isEnabled, QWidget* host)
    : QObject(host), m_model(model), m_enabled(isEnabled), m_host(host)
{
    if (!m_enabled)
        return;
    connect(&m_model, &ButtonPanelLayoutModel::showingLayoutPickerChanged, this,
            &ButtonPanelEditingSheetsModifier::updateLayoutPicker);
    connect(&m_model, &ButtonPanelLayoutModel::showingBulkEditSheetChanged, this,
            &ButtonPanelEditingSheetsModifier::updateBulkSheet);
    connect(&m_model, &ButtonPanelLayoutModel::bulkEditDraftTextChanged, this, [this] {
        if (m_bulk)
            m_bulk->setText(m_model.bulkEditDraftText());
    });
    updateLayoutPicker();
    updateBulkSheet();
}

void ButtonPanelEditingSheetsModifier::updateLayoutPicker()
{
    if (!m_model.showingLayoutPicker()) {
        if (m_picker)
            m_picker->dismiss();
        return;
    }
    if (m_picker)
        return;
    // Made anew for every presentation: an empty list and no selection.
    auto* picker = new ButtonLayoutPickerModal(
        m_model.store(), [this](const QString& name) { selectLayout(name); }, m_host);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &QDialog::finished, this, [this] {
        if (m_model.showingLayoutPicker())
            m_model.setShowingLayoutPicker(false);
    });
    m_picker = picker;
    picker->present();
}

void ButtonPanelEditingSheetsModifier::updateBulkSheet()
{
    if (!m_model.showingBulkEditSheet()) {
        if (m_bulk)
            m_bulk->dismiss();
        return;
    }
    if (m_bulk)
        return;
    BulkEditButtonsSheet::Actions actions;
    actions.onTextChanged = [this](const QString& text) { m_model.setBulkEditDraftText(text); };
    actions.onRellenarDesdeBotonera = [this] { fillFromPanel(); };
    actions.onApply = [this] { applyBulkText(); };
    actions.onCancel = [this] { cancelBulkText(); };
    auto* sheet = new BulkEditButtonsSheet(m_model.bulkEditDraftText(), std::move(actions), m_host);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::finished, this, [this] {
        if (m_model.showingBulkEditSheet())
            m_model.setShowingBulkEditSheet(false);
    });
    m_bulk = sheet;
    sheet->present();
}

void ButtonPanelEditingSheetsModifier::selectLayout(const QString& name)
{
    // The picker closes whether or not the panel could be read; loading reports failures.
    m_model.loadLayout(name);
    m_model.setShowingLayoutPicker(false);
}

void ButtonPanelEditingSheetsModifier::fillFromPanel()
{
    m_model.setBulkEditDraftText(BulkButtonTextInterpretation::text(m_model.buttons()));
}

void ButtonPanelEditingSheetsModifier::applyBulkText()
{
    m_model.applyBulkText(BulkButtonTextInterpretation::lines(m_model.bulkEditDraftText()));
    m_model.setShowingBulkEditSheet(false);
}

void ButtonPanelEditingSheetsModifier::cancelBulkText()
{
    m_model.setShowingBulkEditSheet(false);
}
