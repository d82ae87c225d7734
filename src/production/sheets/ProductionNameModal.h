#pragma once

#include "ui/ModalTextEntrySheet.h"

#include <functional>

// Asks for the name of a new production. A blank name or the name of a saved production
// (exact text after trimming; the saved names are compared as given) cannot be created, and the
// second is pointed out in orange while typing. Create, or Return with a name it accepts,
// closes the sheet first and then hands the trimmed name to onConfirm; Cancel (or Escape)
// calls onCancel first and then closes.
//
// existingNames: the display names of the saved production files, fixed for the sheet's life.
class ProductionNameModal : public ModalTextEntrySheet {
    Q_OBJECT
public:
    ProductionNameModal(const QStringList& existingNames,
                        std::function<void(const QString& name)> onConfirm,
                        std::function<void()> onCancel, QWidget* parent = nullptr);

    bool canCreate() const;
    bool canSubmit() const override { return canCreate(); }
    void submit() override;
    void cancel() override;

protected:
    std::optional<QString> liveWarning() const override;

private:
    QStringList m_existingNames;
    std::function<void(const QString&)> m_onConfirm;
    std::function<void()> m_onCancel;
};
