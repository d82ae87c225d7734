#pragma once

#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// A clip whose video file cannot be found: which clip, which file, and where it was expected.
// Shown in place of the video by the clip preview and the projection screen.
struct ClipVideoLoadIssue {
    QString clipLabel;
    QString filename;
    std::optional<QUuid> mediaId;
    std::optional<QString> originalPath;

    bool operator==(const ClipVideoLoadIssue&) const = default;
};

// The panel of a report: the message, the clip, the file name and the path (both cut in the
// middle), and a relink button only when the screen can relink. Draws no background.
class ClipVideoLoadIssuePanel : public QWidget {
    Q_OBJECT
public:
    explicit ClipVideoLoadIssuePanel(QWidget* parent = nullptr);

    void setIssue(const ClipVideoLoadIssue& issue, bool canRelink);
    const ClipVideoLoadIssue& issue() const { return m_issue; }
    bool canRelink() const { return m_canRelink; }

    std::function<void()> onRelink;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateTexts();

    ClipVideoLoadIssue m_issue;
    bool m_canRelink = false;
    QLabel* m_clipLabel = nullptr;
    QLabel* m_filename = nullptr;
    QLabel* m_path = nullptr;
    QPushButton* m_relink = nullptr;
};
