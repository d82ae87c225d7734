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

QList<QImage> quillmereApplicationIconImages()
{
    QList<QImage> images;
    for (int side : {16, 24, 32, 48, 64, 128, 256, 512})
        images.append(quillmereDrawnLogo(side));
    return images;
}

QIcon quillmereApplicationIcon(const QList<QImage>& images)
{
    QIcon icon;
    for (const QImage& image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

QIcon quillmereApplicationIcon()
{
    return quillmereApplicationIcon(quillmereApplicationIconImages());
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
