#pragma once

#include "ui/ModalSheet.h"

#include <QAbstractButton>
#include <QFont>
#include <QPointer>

class UrlOpener;

// Where the help sheet's mail button goes; set once by the application.
struct HelpSupport {
    QString email; // empty: the build has no support address, and the sheet offers none
    UrlOpener* urlOpener = nullptr;
    // The store's folder of analyses; the sheet shows its parent, the data root.
    QString analysisFolder;
};
HelpSupport& helpSupport();

// The quick guide: first steps, where the documents are kept, and pointers to the shortcuts,
// the preferences and support.
class QuillmereHelpSheet : public ModalSheet {
    Q_OBJECT
public:
    explicit QuillmereHelpSheet(QWidget* parent = nullptr);

    // The data root with the home folder written as "~".
    static QString dataRootDisplayPath(const QString& analysisFolder, const QString& homePath);
    // The text of a row: keys of the help's families are looked up, anything else is shown.
    static QString rowText(const QString& text);
    // Opens the support address in the mail application; nothing without an address.
    static void sendSupportMail();

protected:
    void cancelFromKeyboard() override { dismiss(); }
};

// The small information button that opens the help sheet, in three looks.
class QuillmereHelpButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { overlay, bordered, plain };

    QuillmereHelpButton(bool usesBorderedStyle, bool overlayOnVideo, const QFont& iconFont,
                        QWidget* parent = nullptr);

    Look look() const { return m_look; }
    bool isPresented() const { return m_sheet != nullptr; }
    QuillmereHelpSheet* sheet() const { return m_sheet; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void present();

    Look m_look;
    QFont m_iconFont;
    QPointer<QuillmereHelpSheet> m_sheet;
};
