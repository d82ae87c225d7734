#pragma once

#include "ui/ModalSheet.h"
#include "ui/UiBinding.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class SlideDurationRow;
class LineLimitedLabel;

// The sheet that confirms a picture as a still-image slide and sets how long it stays: its file
// name, a preview at most 220 high, the duration (1 to 30 s, written into the presenter's value
// at once) and Cancel and Save. A picture that cannot be read only leaves the preview out.
class ProductionStaticImageSlideSheet : public ModalSheet {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 460;
    static constexpr int previewMaxHeight = 220;

    ProductionStaticImageSlideSheet(const QString& filename, const std::optional<QUrl>& imageURL,
                                    UiBinding<double> durationSeconds, std::function<void()> onSave,
                                    std::function<void()> onCancel, QWidget* parent = nullptr);

    QLabel* preview() const { return m_preview; }
    LineLimitedLabel* filenameLabel() const { return m_filename; }
    SlideDurationRow* durationRow() const { return m_duration; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void cancelFromKeyboard() override;

private:
    void showPreview(const std::optional<QImage>& image);

    std::function<void()> m_onSave;
    std::function<void()> m_onCancel;
    LineLimitedLabel* m_filename;
    QLabel* m_preview;
    SlideDurationRow* m_duration;
    QPushButton* m_save;
    QPushButton* m_cancel;
};
