#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

// The fixed 920 × 640 point panel both pickers are drawn in: the content, inset by 28, at the
// top-leading corner, on the window background.
class ButtonPanelPickerModalChrome : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 920;
    static constexpr int height = 640;
    static constexpr int inset = 28;

    explicit ButtonPanelPickerModalChrome(QWidget* parent = nullptr);
    // Takes the content; call once.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content = nullptr;
};

// The name search of the pickers: a caption over a magnifier that opens into a text field with a
// close button. Every keystroke changes the filter; closing clears it. While collapsed with a
// filter in force the magnifier takes the accent colour.
class ButtonPanelExpandableNameSearch : public QWidget {
    Q_OBJECT
public:
    explicit ButtonPanelExpandableNameSearch(QWidget* parent = nullptr);

    const QString& nameFilter() const { return m_nameFilter; }
    void setNameFilter(const QString& filter);
    bool isExpanded() const { return m_expanded; }
    // Opening gives the field the keyboard focus.
    void setExpanded(bool expanded);

    QToolButton* searchButton() const { return m_searchButton; }
    QLineEdit* field() const { return m_field; }
    QToolButton* closeButton() const { return m_closeButton; }
    bool magnifierIsAccented() const;

signals:
    void nameFilterChanged(const QString& filter);
    void expandedChanged(bool expanded);

private:
    void refresh();

    QString m_nameFilter;
    bool m_expanded = false;
    QToolButton* m_searchButton = nullptr;
    QWidget* m_expandedRow = nullptr;
    QLineEdit* m_field = nullptr;
    QToolButton* m_closeButton = nullptr;
};
