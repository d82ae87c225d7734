#pragma once

#include <QUrl>

// Hands a URL (a mailto: address) to the desktop's application for it. Tests give one that
// records what it was handed.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the desktop has nothing that opens it.
    virtual bool openUrl(const QUrl& url) = 0;
};

class DesktopUrlOpener : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override;
};

// A mail URL for an address (RFC 6068); invalid when the address is empty or not an address.
QUrl mailtoUrl(const QString& address);
