#pragma once

#include <QListWidget>

// A list whose rows are widgets (setItemWidget) with buttons of their own. An item view tells
// assistive technology only of its cells, so the rows' buttons would be out of its reach: this
// list is presented as a plain group of its child widgets instead, rows and buttons included.
// The arrow keys walk the rows, also from a row's button reached by Tab.
class PlayDiagramRowWidgetList final : public QListWidget {
    Q_OBJECT
public:
    explicit PlayDiagramRowWidgetList(QWidget* parent = nullptr);
};
