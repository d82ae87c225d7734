#include "app/AboutBox.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/BrandingViews.h"

#include <QMessageBox>
#include <QPixmap>

#ifndef QUILLMERE_VERSION
#define QUILLMERE_VERSION ""
#endif

QString quillmereVersion()
{
    return QStringLiteral(QUILLMERE_VERSION);
}

QIcon quillmereApplicationIcon()
{
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128, 256, 512})
        icon.addPixmap(QPixmap::fromImage(quillmereDrawnLogo(side)));
    return icon;
}

QMessageBox* showAboutQuillmere(QWidget* parent)
{
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("aboutQuillmere"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(localizedAppString(QStringLiteral("app.acerca.de.quillmere")));
    box->setIconPixmap(quillmereApplicationIcon().pixmap(96, 96));
    box->setTextFormat(Qt::PlainText);
    box->setText(QStringLiteral("Quillmere"));
    box->setInformativeText(
        localizedAppFormat(QStringLiteral("app.version.fmt"), {quillmereVersion()}));
    box->setStandardButtons(QMessageBox::Ok);
    box->open();
    return box;
}
