#include "production/addclips/ProductionAddClipsContents.h"

#include "platform/Localization.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void StandInAddClipsContents::fillWindows(AppState&, const Flow& flow, QWidget* timelineWindow,
                                          QWidget* viewerWindow)
{
    auto* layout = new QVBoxLayout(timelineWindow);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addStretch(1);
    auto* note = makeStyledLabel(
        flow.request.listName + QStringLiteral("\n") +
            localizedAppString(QStringLiteral("app.disponible.en.una.version.posterior")),
        uiFont(UiTextStyle::body), uiColor(UiColor::secondary), true, timelineWindow);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
    layout->addStretch(1);
    auto* cancel = new QPushButton(localizedAppString(QStringLiteral("app.cancelar")),
                                   timelineWindow);
    cancel->setObjectName(QStringLiteral("addClipsStandInCancel"));
    applyButtonLook(cancel, UiButtonLook::bordered);
    const auto onCancel = flow.cancel;
    QObject::connect(cancel, &QPushButton::clicked, timelineWindow, [onCancel] { onCancel(); });
    layout->addWidget(cancel, 0, Qt::AlignRight);
    viewerWindow->setAutoFillBackground(true);
}
