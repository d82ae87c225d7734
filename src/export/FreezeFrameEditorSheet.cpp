#include "export/FreezeFrameEditorSheet.h"

#include "export/FreezeFrameCapture.h"
#include "platform/Localization.h"
#include "platform/media/FrameTiming.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include <cmath>

namespace {

const QSize kEditorSize(1200, 750);

QSize fittedToScreen(QSize wanted, const QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    const QRect available = screen->availableGeometry();
    return wanted.boundedTo(available.size() - QSize(40, 60));
}

} // namespace

FreezeFrameEditorSheet::FreezeFrameEditorSheet(QWidget* parent,
                                               const FreezeFrameEditorContext& context,
                                               std::function<void(const FreezeFrameEvent&)> onSave,
                                               std::function<void()> onCancel)
    : ModalSheet(parent)
{
    setObjectName(QStringLiteral("freezeFrameEditorSheet"));
    setWindowTitle(localizedAppString(context.existingEvent
                                          ? QStringLiteral("editor.editar.congelado")
                                          : QStringLiteral("editor.nuevo.congelado")));
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    FreezeFrameEditorView::Callbacks callbacks;
    callbacks.onSave = [this, onSave = std::move(onSave)](const FreezeFrameEvent& event) {
        if (onSave)
            onSave(event);
        dismiss();
    };
    callbacks.onCancel = std::move(onCancel);
    callbacks.dismiss = [this] { dismiss(); };
    m_editor = new FreezeFrameEditorView(context, FreezeFrameEditorPresentation::standalone,
                                         std::move(callbacks), this);
    layout()->addWidget(m_editor);
    const QSize size = fittedToScreen(kEditorSize, parent);
    setMinimumSize(size);
    resize(size);
}

void FreezeFrameEditorSheet::cancelFromKeyboard()
{
    m_editor->cancelEditing();
}

FreezeFrameEditorContext
makeFreezeFrameEditorContext(const FreezeFrameEditorPresenting::Request& request)
{
    FreezeFrameEditorContext context;
    context.id = QUuid::createUuid();
    context.markId = request.markId;
    context.timestampMs = std::isfinite(request.timeSeconds)
                              ? qint64(std::trunc(request.timeSeconds * 1000.0))
                              : 0;
    if (request.existingFreeze) {
        const DetailedFreezeFrame& freeze = *request.existingFreeze;
        context.capturedImageData = freeze.capturedImageData;
        context.canvasSize = QSizeF(freeze.canvasSize.width, freeze.canvasSize.height);
        FreezeFrameEvent event = freeze.toFreezeFrameEvent(request.markId);
        event.timestampMs = context.timestampMs;
        context.existingEvent = event;
        return context;
    }
    // At the out point the picture is the clip's last frame, the one its hold shows there; the
    // freeze keeps its time.
    const double pictureSeconds = heldFrameTimeSeconds(request.timeSeconds, request.clipEndSeconds);
    if (const auto frame = captureVideoFrameImageData(request.videoPath, pictureSeconds)) {
        context.capturedImageData = frame->imageData;
        context.canvasSize = QSizeF(frame->size);
    }
    return context;
}

ModalSheet* FreezeFrameEditorSheetPresenter::presentFreezeFrameEditor(
    QWidget* parent, const Request& request, std::function<void(const FreezeFrameEvent&)> onSave,
    std::function<void()> onCancel)
{
    auto* sheet = new FreezeFrameEditorSheet(parent, makeFreezeFrameEditorContext(request),
                                             std::move(onSave), std::move(onCancel));
    QObject::connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->present();
    return sheet;
}
