#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

// The strip that says an analysis arrived from a tablet, with Open and Discard. It holds no
// state: the shell decides what the buttons do and when the strip goes. Only the card takes
// clicks; its margins let them through to what lies below.
class WiFiReceivedAnalysisBanner : public QWidget {
    Q_OBJECT
public:
    WiFiReceivedAnalysisBanner(const QString& peerName, std::function<void()> onOpen,
                               std::function<void()> onDismiss, QWidget* parent = nullptr);

    QPushButton* openButton() const { return m_open; }
    QPushButton* dismissButton() const { return m_dismiss; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_card;
    QPushButton* m_open;
    QPushButton* m_dismiss;
};
