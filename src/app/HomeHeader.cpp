#include "app/HomeHeader.h"

#include "app/HelpViews.h"
#include "platform/Localization.h"
#include "ui/BrandingViews.h"
#include "ui/QuillmerePreferencesButton.h"
#include "ui/UiStyle.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kSpacing = 16;
constexpr int kButtonSpacing = 12;
constexpr int kMinimumSpacer = 8;
} // namespace

// --- Header --------------------------------------------------------------------------------------

const HomeHeader::Variant HomeHeader::kVariants[3] = {{64, 42}, {54, 34}, {46, 28}};

HomeHeader::HomeHeader(std::function<void()> onOpenPreferences, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homeHeader"));
    for (int i = 0; i < 3; ++i) {
        m_marks[i] = new QuillmereBrandMark(kVariants[i].logoSide, kVariants[i].titleSize, kSpacing,
                                            uiColor(UiColor::primary), this);
        m_marks[i]->setObjectName(QStringLiteral("homeBrandMark%1").arg(i + 1));
    }
    m_help = new QuillmereHelpButton(false, false, uiFont(UiTextStyle::title3), this);
    m_preferences = new QuillmerePreferencesButton(std::move(onOpenPreferences), false, false,
                                                   uiFont(UiTextStyle::title3), this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The largest until the header is laid out at its width, which chooses: measured at the
    // width of a widget not laid out yet, every variant's font was loaded for nothing.
    showVariant(0);
}

int HomeHeader::buttonsWidth() const
{
    return m_help->sizeHint().width() + kButtonSpacing + m_preferences->sizeHint().width();
}

QSize HomeHeader::sizeHint() const
{
    const QSize mark = m_marks[0]->sizeHint();
    return {mark.width() + kSpacing + kMinimumSpacer + kSpacing + buttonsWidth(), mark.height()};
}

QSize HomeHeader::minimumSizeHint() const
{
    // The smallest variant with its name shrunk, from the largest's measured name: measuring the
    // smaller ones loaded two more fonts before the first frame.
    const Variant& smallest = kVariants[2];
    const QSizeF name = m_marks[0]->scaledTitleSize(smallest.titleSize * 0.55);
    const QSizeF fullName = m_marks[0]->scaledTitleSize(smallest.titleSize);
    const int markWidth = int(std::ceil(smallest.logoSide + kSpacing + name.width() + 2));
    const int markHeight = int(std::ceil(std::max<double>(smallest.logoSide, fullName.height())));
    return {markWidth + kSpacing + kMinimumSpacer + kSpacing + buttonsWidth(), markHeight};
}

void HomeHeader::chooseVariant(int width)
{
    const int fixed = kSpacing + kMinimumSpacer + kSpacing + buttonsWidth();
    int chosen = 2;
    for (int i = 0; i < 3; ++i) {
        if (m_marks[i]->sizeHint().width() + fixed <= width) {
            chosen = i;
            break;
        }
    }
    showVariant(chosen);
}

void HomeHeader::showVariant(int variant)
{
    m_variant = variant;
    for (int i = 0; i < 3; ++i)
        m_marks[i]->setVisible(i == variant);
    setFixedHeight(m_marks[variant]->sizeHint().height());
    place();
}

void HomeHeader::place()
{
    QuillmereBrandMark* mark = m_marks[m_variant];
    const int buttons = buttonsWidth();
    const int markWidth =
        std::min(mark->sizeHint().width(), width() - buttons - 2 * kSpacing - kMinimumSpacer);
    mark->setGeometry(0, 0, std::max(0, markWidth), height());
    const QSize help = m_help->sizeHint();
    const QSize preferences = m_preferences->sizeHint();
    const int right = width();
    m_preferences->setGeometry(right - preferences.width(), (height() - preferences.height()) / 2,
                               preferences.width(), preferences.height());
    m_help->setGeometry(right - buttons, (height() - help.height()) / 2, help.width(),
                        help.height());
}

void HomeHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    chooseVariant(width());
}
