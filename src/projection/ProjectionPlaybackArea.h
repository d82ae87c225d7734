#pragma once

#include <QObject>
#include <QWidget>

class ClipVideoLoadIssuePanel;
class PersistenceManager;
class ProductionStaticSlidePlaybackView;
class ProjectionViewController;
class QLabel;
class QVBoxLayout;

// What the playback area shows for the screen's state: a message when nothing can be played,
// the current static slide, the missing-video panel of the current clip, or its video.
enum class ProjectionPlaybackContent { empty, staticSlide, videoLoadIssue, video };
ProjectionPlaybackContent projectionPlaybackContent(const ProjectionViewController& controller);
// The second line of the message: the lists have no items, or all of them are hidden.
QString projectionEmptyPlaybackDetailKey(const ProjectionViewController& controller);

// The message shown when no item can be played.
class ProjectionEmptyPlaybackState : public QWidget {
    Q_OBJECT
public:
    explicit ProjectionEmptyPlaybackState(QWidget* parent = nullptr);
    void setDetailKey(const QString& key);
    QString title() const;
    QString detail() const;

private:
    QLabel* m_title = nullptr;
    QLabel* m_detail = nullptr;
    QString m_detailKey;
};

// The missing-video panel over black at 85 %, filling the area.
class ProjectionVideoLoadIssueView : public QWidget {
    Q_OBJECT
public:
    explicit ProjectionVideoLoadIssueView(QWidget* parent = nullptr);
    ClipVideoLoadIssuePanel* panel() const { return m_panel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ClipVideoLoadIssuePanel* m_panel = nullptr;
};

// The pages of the playback area beside the video page: the message, the missing-video panel
// and the static slide, laid into the video column above its controls bar. Exactly one of the
// four pages shows; the controls bar shows with the slide and the video only. Over the top of
// the column, the notice about clips passed over while it has one; it takes no clicks.
class ProjectionPlaybackPages : public QObject {
    Q_OBJECT
public:
    ProjectionPlaybackPages(ProjectionViewController& controller, PersistenceManager& store,
                            QWidget* videoPage, QVBoxLayout* column, QWidget* controlsBar);

    void refresh();
    ProjectionPlaybackContent content() const { return m_content; }
    ProjectionEmptyPlaybackState* emptyState() const { return m_empty; }
    ProjectionVideoLoadIssueView* videoLoadIssueView() const { return m_issue; }
    ProductionStaticSlidePlaybackView* staticSlideView() const { return m_slide; }
    QLabel* notice() const { return m_notice; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeNotice();

    ProjectionViewController& m_controller;
    ProjectionPlaybackContent m_content = ProjectionPlaybackContent::video;
    QWidget* m_videoPage;
    QWidget* m_controlsBar;
    QWidget* m_divider = nullptr;
    ProjectionEmptyPlaybackState* m_empty = nullptr;
    ProjectionVideoLoadIssueView* m_issue = nullptr;
    QWidget* m_slideBox = nullptr;
    ProductionStaticSlidePlaybackView* m_slide = nullptr;
    QLabel* m_notice = nullptr;
};
