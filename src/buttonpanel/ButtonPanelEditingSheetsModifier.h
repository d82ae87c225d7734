#pragma once

#include "buttonpanel/BulkTextSheets.h"
#include "buttonpanel/ButtonLayoutModals.h"

#include <QObject>
#include <QPointer>

class ButtonPanelLayoutModel;
class QWidget;

// Presents the two editing sheets of a panel over a host widget while the model's flags ask for
// them: the saved-layout picker (choosing loads that panel) and the bulk text sheet (fill, apply,
// cancel). A sheet closed any other way lowers its flag. Disabled, it presents nothing.
class ButtonPanelEditingSheetsModifier : public QObject {
    Q_OBJECT
public:
    ButtonPanelEditingSheetsModifier(ButtonPanelLayoutModel& model, bool isEnabled, QWidget* host);

    bool isEnabled() const { return m_enabled; }
    ButtonLayoutPickerModal* layoutPicker() const { return m_picker; }
    BulkEditButtonsSheet* bulkSheet() const { return m_bulk; }

    // The sheet actions.
    void selectLayout(const QString& name);
    void fillFromPanel();
    void applyBulkText();
    void cancelBulkText();

private:
    void updateLayoutPicker();
    void updateBulkSheet();

    ButtonPanelLayoutModel& m_model;
    bool m_enabled;
    QWidget* m_host;
    QPointer<ButtonLayoutPickerModal> m_picker;
    QPointer<BulkEditButtonsSheet> m_bulk;
};
