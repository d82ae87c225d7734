#pragma once

#include <QIcon>
#include <QString>

class QMessageBox;
class QWidget;

// The application's version, as the build gives it.
QString quillmereVersion();
// The application's icon: its logo, drawn for every usual icon size.
QIcon quillmereApplicationIcon();
// "About Quillmere": the icon, the name and the version, window-modal over `parent`. It closes
// itself; the box is returned for tests.
QMessageBox* showAboutQuillmere(QWidget* parent);
