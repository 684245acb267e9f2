#pragma once
// Hands a URL to the desktop, which opens it with the application registered for its scheme
// (on Linux xdg-open gives obsidian:// to the handler Obsidian registers).
class QUrl;

namespace UrlOpener {

// False when the desktop found no application for the URL.
bool open(const QUrl &url);

} // namespace UrlOpener
