#include "ui/ModalStandInSheet.h"

#include "platform/Localization.h"
#include "ui/ModalSheetFrame.h"

ModalStandInSheet::ModalStandInSheet(const QString& title, std::function<void()> onClose,
                                     QWidget* parent)
    : ModalSheet(parent), m_onClose(std::move(onClose))
{
    setWindowTitle(title);
    auto* body = new ModalSheetLayout(420, std::nullopt, this);
    body->addContent(new ModalHeader(
        title, localizedAppString(QStringLiteral("app.disponible.en.una.version.posterior")),
        body));
    ModalFooterConfig footer;
    footer.cancelTitle = QStringLiteral("app.cerrar");
    footer.onCancel = [this] { cancelFromKeyboard(); };
    footer.cancelOnlyTrailing = true;
    body->addContent(new ModalFooter(footer, body));
    setSheetLayout(body);
}

void ModalStandInSheet::cancelFromKeyboard()
{
    const auto onClose = m_onClose;
    dismiss();
    if (onClose)
        onClose();
}
