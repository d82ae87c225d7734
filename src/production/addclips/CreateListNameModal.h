#pragma once

#include "ui/ModalTextEntrySheet.h"

#include <functional>

// Names a new manual list before it is filled. The trimmed name must not be blank nor equal one
// of `existingNames` (exact text; the names are compared as the caller passes them). "Create and
// add" (and Return in the field) confirms with continueToTimeline true, "Create empty" with
// false; each hands the trimmed name to onConfirm and then closes. Cancel (or Escape) calls
// onCancel, then closes. Nothing is created here: the caller does it in onConfirm.
class CreateListNameModal : public ModalTextEntrySheet {
    Q_OBJECT
public:
    CreateListNameModal(const QStringList& existingNames,
                        std::function<void(const QString& name, bool continueToTimeline)> onConfirm,
                        std::function<void()> onCancel, QWidget* parent = nullptr);

    bool canConfirm() const;
    void confirm(bool continueToTimeline);
    bool canSubmit() const override { return canConfirm(); }
    void submit() override { confirm(true); }
    void cancel() override;

protected:
    std::optional<QString> liveWarning() const override;

private:
    QStringList m_existingNames;
    std::function<void(const QString&, bool)> m_onConfirm;
    std::function<void()> m_onCancel;
};
