#pragma once

#include "model/ProductionTitleCardConfig.h"
#include "ui/ModalSheet.h"
#include "ui/UiBinding.h"

#include <QByteArray>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

class ProductionTitleCardCanvasView;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class SlideChipButton;
class TitleCardImagePicker;
class TitleCardInspector;

// The sheet in which a title card is made or changed: the card on its canvas (layers selected,
// moved and resized there), a strip of chips for the card and its layers, buttons that add text
// and picture layers and delete the chosen one, and the inspector of the card or the chosen
// layer. Every edit goes into the presenter's card at once through the card's operations; only
// the presenter's onSave keeps it. Return saves (while the card has some text), Escape cancels,
// Delete removes the chosen layer.
class ProductionTitleCardSheet : public ModalSheet {
    Q_OBJECT
public:
    ProductionTitleCardSheet(UiBinding<ProductionTitleCardConfig> config,
                             UiBinding<double> durationSeconds, bool isEditing,
                             std::function<void()> onSave, std::function<void()> onCancel,
                             QWidget* parent = nullptr,
                             std::shared_ptr<TitleCardImagePicker> imagePicker = {});
    ~ProductionTitleCardSheet() override;

    // max(0.94 x width, 1120) by max(0.9 x height, 740) of the screen's visible frame;
    // 1203.2 x 740 without a screen.
    static QSizeF sheetSize(const std::optional<QRectF>& visibleFrame);

    // A further condition of Save besides visible text (the presenter's); none adds nothing.
    void setSaveCondition(std::function<bool(const ProductionTitleCardConfig&)> condition);

    // How a picked file is remembered; none when it cannot be.
    std::function<std::optional<QByteArray>(const QString& path)> makeBookmark;

    // --- The card and the selection -------------------------------------------------------
    ProductionTitleCardConfig config() const { return m_config.value(); }
    // The card as shown: its layers stored and their frames clamped; the same value (and layer
    // ids) while the card does not change.
    const ProductionTitleCardConfig& workingCopy() const;
    const std::optional<QUuid>& selectedLayerId() const { return m_selectedLayerId; }
    bool isCardSelected() const { return !m_selectedLayerId.has_value(); }
    std::optional<ProductionTitleCardLayer> selectedLayer() const;
    UiBinding<double>& durationSeconds() { return m_durationSeconds; }

    // --- Operations -------------------------------------------------------------------------
    void prepareLayersOnAppear();
    void selectLayer(const std::optional<QUuid>& layerId);
    void updateLayerFrame(const QUuid& layerId, const ProductionTitleCardElementFrame& frame);
    void addTextLayer();
    void addImageLayer();
    void deleteSelectedLayer();
    void replaceSelectedImage();
    void save();
    void cancel();
    // Applies an edit to a copy of the card and writes it back.
    void editConfig(const std::function<void(ProductionTitleCardConfig&)>& edit);
    void setDuration(double seconds);

    // --- Parts ------------------------------------------------------------------------------
    ProductionTitleCardCanvasView* canvas() const { return m_canvas; }
    QList<SlideChipButton*> chips() const { return m_chips; }
    QPushButton* addTextButton() const { return m_addText; }
    QPushButton* addImageButton() const { return m_addImage; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    TitleCardInspector* inspector() const { return m_inspector; }

signals:
    void configChanged();
    void selectionChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void cancelFromKeyboard() override;

private:
    QWidget* buildHeader(bool isEditing);
    QWidget* buildLeftColumn();
    QWidget* buildChipStrip();
    QWidget* buildActionBar();
    void writeConfig(const ProductionTitleCardConfig& config);
    void refresh();
    void rebuildChips();
    // A picked picture file: its bookmark, or a message and none.
    std::optional<QByteArray> bookmarkForPickedFile(const QString& path);
    void pickImage(std::function<void(const QString& path, const QByteArray& bookmark)> use);

    UiBinding<ProductionTitleCardConfig> m_config;
    UiBinding<double> m_durationSeconds;
    bool canSave() const;

    std::function<void()> m_onSave;
    std::function<bool(const ProductionTitleCardConfig&)> m_saveCondition;
    std::function<void()> m_onCancel;
    std::shared_ptr<TitleCardImagePicker> m_picker;
    std::optional<QUuid> m_selectedLayerId;
    mutable std::optional<ProductionTitleCardConfig> m_workingSource;
    mutable ProductionTitleCardConfig m_working;

    ProductionTitleCardCanvasView* m_canvas = nullptr;
    QHBoxLayout* m_chipRow = nullptr;
    QList<SlideChipButton*> m_chips;
    QPushButton* m_addText = nullptr;
    QPushButton* m_addImage = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    TitleCardInspector* m_inspector = nullptr;
};
