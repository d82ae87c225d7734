#pragma once

#include "model/PlayDiagramTextStyle.h"
#include "ui/UiBinding.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class PlayDiagramTextStylePanel;

// The live preview of a styled diagram text: the trimmed text in its style, or a placeholder.
class PlayDiagramTextPreview : public QWidget {
    Q_OBJECT
public:
    PlayDiagramTextPreview(UiBinding<QString> text, UiBinding<PlayDiagramTextStyle> style,
                           QString fallbackColorHex, QWidget* parent = nullptr);

    // What is drawn: empty while the placeholder shows.
    QString shownText() const;
    // The point size of the drawn text (at least 10).
    double shownPointSize() const;
    QColor shownColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont shownFont() const;

    UiBinding<QString> m_text;
    UiBinding<PlayDiagramTextStyle> m_style;
    QString m_fallbackColorHex;
};

// The sheet in which one diagram text (a text box or a step caption) is written and styled. Text
// and style land in the host's draft at once; OK and Cancel are the host's callbacks, and Delete
// empties the text before OK. Escape and a window close are Cancel, Ctrl+Return is OK. The host
// ends the sheet in its callbacks (dismiss).
class PlayDiagramStyledTextEditSheet : public QDialog {
    Q_OBJECT
public:
    PlayDiagramStyledTextEditSheet(const QString& title, const QString& deleteButtonTitle,
                                   UiBinding<QString> text, UiBinding<PlayDiagramTextStyle> style,
                                   const QString& fallbackColorHex, std::function<void()> onOK,
                                   std::function<void()> onCancel, QWidget* parent = nullptr);

    // Closes the sheet without calling back.
    void dismiss();
    // A new text opens with its placeholder words selected, so that typing replaces them; an
    // existing one opens with the cursor at its end.
    void setSelectsTextOnShow(bool selects) { m_selectsTextOnShow = selects; }

    QPlainTextEdit* textEditor() const { return m_editor; }
    PlayDiagramTextPreview* preview() const { return m_preview; }
    PlayDiagramTextStylePanel* stylePanel() const { return m_panel; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* okButton() const { return m_ok; }

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deleteText();

    UiBinding<QString> m_text;
    std::function<void()> m_onOK;
    std::function<void()> m_onCancel;
    bool m_dismissing = false;
    bool m_selectsTextOnShow = false;
    PlayDiagramTextStylePanel* m_panel;
    PlayDiagramTextPreview* m_preview;
    QPlainTextEdit* m_editor;
    QPushButton* m_delete;
    QPushButton* m_cancel;
    QPushButton* m_ok;
};
