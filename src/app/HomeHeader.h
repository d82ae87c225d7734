#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QuillmereBrandMark;
class QuillmereHelpButton;
class QuillmerePreferencesButton;

// The product mark with the help and preferences buttons. Of its three sizes the largest that
// fits the width shows; the smallest when none fits.
class HomeHeader : public QWidget {
    Q_OBJECT
public:
    struct Variant {
        double logoSide;
        double titleSize;
    };
    static const Variant kVariants[3];

    HomeHeader(std::function<void()> onOpenPreferences, QWidget* parent = nullptr);

    int shownVariant() const { return m_variant; }
    QuillmereHelpButton* helpButton() const { return m_help; }
    QuillmerePreferencesButton* preferencesButton() const { return m_preferences; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int buttonsWidth() const;
    void chooseVariant(int width);
    void showVariant(int variant);
    void place();

    QuillmereBrandMark* m_marks[3];
    QuillmereHelpButton* m_help;
    QuillmerePreferencesButton* m_preferences;
    int m_variant = 0;
};
