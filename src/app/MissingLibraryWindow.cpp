#include "app/MissingLibraryWindow.h"

#include "app/AboutBox.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiAlerts.h"

#include <QLabel>
#include <QMessageBox>

QMessageBox* showMissingLibraryWindow(const MissingRuntimeLibrary& missing)
{
    auto* box = new QMessageBox(
        QMessageBox::Critical, QStringLiteral("Quillmere"),
        localizedAppString(QStringLiteral("app.biblioteca.no.se.pudo.cargar")), QMessageBox::Ok);
    box->setObjectName(QStringLiteral("missingLibraryWindow"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->setWindowIcon(quillmereApplicationIcon());
    // The loader's message and the names are shown as written.
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(
        missing.package.isEmpty()
            ? localizedAppFormat(QStringLiteral("app.biblioteca.no.se.pudo.cargar.sin.paquete.fmt"),
                                 {missing.fileName, missing.reason})
            : localizedAppFormat(QStringLiteral("app.biblioteca.no.se.pudo.cargar.paquete.fmt"),
                                 {missing.fileName, missing.reason, missing.package}));
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    uiKeepAlertTitleWhole(box);
    QObject::connect(box, &QMessageBox::finished, box, [] { endAfterMissingRuntimeLibrary(); });
    box->show();
    box->raise();
    box->activateWindow();
    return box;
}

void installMissingLibraryWindow()
{
    setMissingRuntimeLibraryHandler(
        [](const MissingRuntimeLibrary& missing) { showMissingLibraryWindow(missing); });
}
