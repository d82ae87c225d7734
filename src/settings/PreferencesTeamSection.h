#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class CrestPreview;
class ElidedLabel;
class QLabel;
class QLineEdit;
class QPushButton;

// The team section: the crest preview, the name field, the picked file's name and the crest
// buttons. It keeps nothing: the sheet hands it its fields and hears every action.
class PreferencesTeamSection : public QWidget {
    Q_OBJECT
public:
    struct Fields {
        QString teamName;
        std::optional<QImage> teamCrestImage;
        std::optional<QString> teamCrestFileName;
        int teamCrestSize = 80;
    };
    struct Actions {
        std::function<void(const QString& text)> nameEdited;
        std::function<void()> nameEditEnded;
        std::function<void()> pickCrest;
        std::function<void()> removeCrest;
    };

    PreferencesTeamSection(const Fields& fields, Actions actions, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    CrestPreview* crestPreview() const { return m_preview; }
    QPushButton* pickButton() const { return m_pick; }
    QPushButton* removeButton() const { return m_remove; } // null without a crest
    QWidget* fileNameLine() const { return m_fileLine; }
    // The text the file-name line shows.
    QString fileNameText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Actions m_actions;
    CrestPreview* m_preview;
    QLineEdit* m_name;
    QWidget* m_fileLine;
    QPushButton* m_pick;
    QPushButton* m_remove = nullptr;
};
