#include "export/FreezeFrameEditorView.h"

#include "export/FreezeFrameEditorCanvas.h"
#include "export/FreezeFrameEditorSidePanel.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kEmbeddedPanelWidth = 320;
constexpr int kStandalonePanelWidth = 260;

} // namespace

FreezeFrameEditorView::FreezeFrameEditorView(const FreezeFrameEditorContext& context,
                                             FreezeFrameEditorPresentation presentation,
                                             Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_model(context, presentation), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("freezeFrameEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (presentation == FreezeFrameEditorPresentation::standalone) {
        m_header = makeHeader();
        layout->addWidget(m_header);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    m_canvas = new FreezeFrameEditorCanvas(m_model, this);
    row->addWidget(m_canvas, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("freezeFrameEditorPanelScroll"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedWidth(presentation == FreezeFrameEditorPresentation::embedded
                              ? kEmbeddedPanelWidth
                              : kStandalonePanelWidth);
    scroll->setBackgroundRole(QPalette::Button);
    scroll->setAutoFillBackground(true);
    m_sidePanel = new FreezeFrameEditorSidePanel(m_model, scroll);
    scroll->setWidget(m_sidePanel);
    row->addWidget(scroll);
    layout->addLayout(row, 1);

    for (const QKeySequence& key :
         {QKeySequence(QKeySequence::Delete), QKeySequence(Qt::Key_Backspace)}) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this] { m_model.deleteSelectedObject(); });
    }
    setFocusPolicy(Qt::StrongFocus);
    connect(&m_model, &FreezeFrameEditorModel::changed, this,
            &FreezeFrameEditorView::refreshHeader);
    refreshHeader();
}

QWidget* FreezeFrameEditorView::makeHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("freezeFrameEditorHeader"));
    header->setBackgroundRole(QPalette::Button);
    header->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(20);
    if (m_callbacks.onDelete) {
        m_delete = new QPushButton(localizedAppString(QStringLiteral("app.eliminar")), header);
        m_delete->setObjectName(QStringLiteral("freezeEditorDelete"));
        applyButtonLook(m_delete, UiButtonLook::borderedDestructive);
        connect(m_delete, &QPushButton::clicked, this, &FreezeFrameEditorView::deleteEvent);
        layout->addWidget(m_delete);
    }
    layout->addStretch();
    auto* label = new QLabel(localizedAppString(QStringLiteral("editor.duracion")), header);
    uiApplyTextStyle(label, UiTextStyle::subheadline);
    layout->addWidget(label);
    m_durationValue = new QLabel(header);
    m_durationValue->setObjectName(QStringLiteral("freezeEditorDurationValue"));
    m_durationValue->setFont(uiFont(UiTextStyle::subheadline, true));
    m_durationValue->setMinimumWidth(44);
    layout->addWidget(m_durationValue);
    m_durationSlider = new QSlider(Qt::Horizontal, header);
    m_durationSlider->setObjectName(QStringLiteral("freezeEditorDurationSlider"));
    m_durationSlider->setRange(int(FreezeFrameEditorModel::kMinDurationSec * 2),
                               int(FreezeFrameEditorModel::kMaxDurationSec * 2));
    m_durationSlider->setFixedWidth(160);
    m_durationSlider->setAccessibleName(label->text());
    connect(m_durationSlider, &QSlider::valueChanged, this,
            [this](int halfSeconds) { m_model.setDurationSeconds(halfSeconds / 2.0); });
    layout->addWidget(m_durationSlider);
    layout->addStretch();
    m_cancel = new QPushButton(localizedAppString(QStringLiteral("app.cancelar")), header);
    m_cancel->setObjectName(QStringLiteral("freezeEditorCancel"));
    applyButtonLook(m_cancel, UiButtonLook::bordered);
    connect(m_cancel, &QPushButton::clicked, this, &FreezeFrameEditorView::cancelEditing);
    layout->addWidget(m_cancel);
    m_save = new QPushButton(localizedAppString(QStringLiteral("app.guardar")), header);
    m_save->setObjectName(QStringLiteral("freezeEditorSave"));
    applyButtonLook(m_save, UiButtonLook::prominent);
    connect(m_save, &QPushButton::clicked, this, &FreezeFrameEditorView::saveEvent);
    layout->addWidget(m_save);
    return header;
}

void FreezeFrameEditorView::refreshHeader()
{
    if (!m_durationSlider)
        return;
    const QSignalBlocker blocker(m_durationSlider);
    m_durationSlider->setValue(int(std::lround(m_model.durationSeconds() * 2)));
    m_durationValue->setText(freezeFrameDurationText(m_model.durationSeconds()));
}

void FreezeFrameEditorView::saveEvent()
{
    if (m_callbacks.onSave)
        m_callbacks.onSave(m_model.saveEvent());
}

void FreezeFrameEditorView::cancelEditing()
{
    if (m_callbacks.onCancel)
        m_callbacks.onCancel();
    if (m_callbacks.dismiss)
        m_callbacks.dismiss();
}

void FreezeFrameEditorView::deleteEvent()
{
    if (m_callbacks.onDelete)
        m_callbacks.onDelete();
    if (m_callbacks.dismiss)
        m_callbacks.dismiss();
}

void FreezeFrameEditorView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_model.setSelectedObjectId(std::nullopt);
    event->accept();
}
