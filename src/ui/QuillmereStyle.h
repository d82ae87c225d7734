#pragma once

class QStyle;

// The application's style: Fusion, with the few standard icons that the main window needs before
// its first frame drawn here. Fusion reads them from PNG files through QImageReader, which asks
// every image format plugin about the format first and so opens all of them and their libraries.
QStyle* makeQuillmereStyle();

// Whether `style` is one made by makeQuillmereStyle().
bool isQuillmereStyle(const QStyle* style);

// One style of the application's kind for widgets whose look needs it where the application's
// own style is another (a program or test that did not set it): owned by the application object.
QStyle* sharedQuillmereStyle();
