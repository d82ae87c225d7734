#include "transfer/WiFiTransferTitles.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using Protocol = OrvendaleTransferProtocol;

TEST(WiFiTransferTitles, CopiesAreNamedForTheTabletAndTheDay)
{
    // Noon local time, so that the local date is the 5th in any zone the test runs in.
    const WiFiTransferTitles titles([] { return QDateTime(QDate(2025, 3, 5), QTime(12, 0)); });
    EXPECT_EQ(titles.iPadCopyTitle(QStringLiteral("Final")), QStringLiteral("Final (iPad 5/3/25)"));

    const auto payload = [](std::optional<QString> title, std::optional<QString> video) {
        Protocol::Payload p;
        p.displayTitle = std::move(title);
        p.videoFilename = std::move(video);
        return std::optional<Protocol::Payload>(p);
    };
    const struct {
        const char* what;
        std::optional<Protocol::Payload> payload;
        QString expected;
    } cases[] = {
        {"title", payload("Final", "x.mp4"), "Final (iPad 5/3/25)"},
        {"title with blanks as sent", payload("  Final ", std::nullopt), "  Final  (iPad 5/3/25)"},
        {"video file loses its last extension", payload(std::nullopt, "Match.final.mp4"),
         "Match.final (iPad 5/3/25)"},
        {"video without extension", payload(std::nullopt, "Match"), "Match (iPad 5/3/25)"},
        {"neither", payload(std::nullopt, std::nullopt), "Análisis (iPad 5/3/25)"},
        {"no payload", std::nullopt, "Análisis (iPad 5/3/25)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(titles.proposedRenameTitle(c.payload), c.expected);
    }
    // Two-digit days and months, and the local date of a UTC clock reading.
    const WiFiTransferTitles december([] { return QDateTime(QDate(2031, 12, 25), QTime(12, 0)); });
    EXPECT_EQ(december.iPadCopyTitle(QStringLiteral("A")), QStringLiteral("A (iPad 25/12/31)"));
    const QDateTime utc(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC);
    const WiFiTransferTitles fromUtc([utc] { return utc; });
    EXPECT_EQ(fromUtc.iPadCopyTitle(QStringLiteral("B")),
              QStringLiteral("B (iPad %1)")
                  .arg(utc.toLocalTime().date().toString(QStringLiteral("d/M/yy"))));
}
