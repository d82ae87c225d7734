#pragma once

#include <QListWidget>

// A list whose rows are widgets (setItemWidget) with buttons of their own. An item view tells
// assistive technology only of its cells, so the rows' buttons would be out of its reach: this
// list is presented as a list of its rows instead, each row's widget a list item that holds its
// labels and buttons, and a row without a widget (a heading) a list item of its text. The rows
// are the list's children in the order it shows them, as the list's own events for assistive
// technology count them (the focus moving to a row, a row selected). The arrow keys walk the
// rows, also from a row's button reached by Tab.
class PlayDiagramRowWidgetList final : public QListWidget {
    Q_OBJECT
public:
    explicit PlayDiagramRowWidgetList(QWidget* parent = nullptr);

    // The row whose widget `widget` is; -1 when it is none's.
    int rowOfWidget(const QWidget* widget) const;
};
