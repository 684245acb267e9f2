/*
 * Passes the URL to QDesktopServices and returns its answer unchanged.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace UrlOpener {

bool open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace UrlOpener
