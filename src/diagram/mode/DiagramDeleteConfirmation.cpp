#include "diagram/mode/DiagramDeleteConfirmation.h"

#include "platform/Localization.h"
#include "ui/UiAlerts.h"

#include <QMessageBox>
#include <QPushButton>

QMessageBox* makeDiagramDeleteConfirmation(const QString& title, const QString& message,
                                           QWidget* parent)
{
    auto* box = new QMessageBox(parent);
    const QString shown = localizedAppString(title);
    box->setWindowTitle(shown);
    box->setText(shown);
    box->setInformativeText(message);
    box->setIcon(QMessageBox::Warning);
    auto* remove = box->addButton(localizedAppString(QStringLiteral("app.eliminar")),
                                  QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("diagramConfirmDelete"));
    auto* cancel =
        box->addButton(localizedAppString(QStringLiteral("app.cancelar")), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("diagramCancelDelete"));
    box->setEscapeButton(cancel);
    box->setDefaultButton(cancel);
    uiKeepAlertTitleWhole(box);
    return box;
}

bool diagramDeleteConfirmed(const QMessageBox* box)
{
    return box->clickedButton() &&
           box->buttonRole(box->clickedButton()) == QMessageBox::DestructiveRole;
}
