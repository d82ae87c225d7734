#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

class QMessageBox;
class QWidget;

// The application's version, as the build gives it.
QString quillmereVersion();
// The application's icon: its logo, drawn for every usual icon size. The drawing needs no
// display and may run on any thread, but only one at a time: the logo keeps its last drawing.
QList<QImage> quillmereApplicationIconImages();
QIcon quillmereApplicationIcon(const QList<QImage>& images);
QIcon quillmereApplicationIcon();
// "About Quillmere": the icon, the name and the version, window-modal over `parent`. It closes
// itself; the box is returned for tests.
QMessageBox* showAboutQuillmere(QWidget* parent);
