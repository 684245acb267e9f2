/*
 * Turns symbol names into icons and tinted pixmaps. pixmap() looks in Qt's pixmap cache first,
 * then asks CutOutSymbol for a drawing, and only then takes an icon from the icon theme and
 * recolours it. icon() tries the theme names listed for the symbol in order, after making a
 * bundled theme available as a fallback. A symbol that neither source knows gives a null icon or
 * pixmap, which callers must expect.
 */
#include "views/controls/SymbolIcon.h"

#include "views/controls/CutOutSymbol.h"

#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QStandardPaths>

namespace {

// Different symbols may share theme names: "plus" and "plus.circle" get the same theme icon. The
// order within a list matters, because icon() stops at the first match.
const QHash<QString, QStringList> &symbolTable()
{
    // First name found in the theme wins; the symbolic names are monochrome, so they tint cleanly.
    static const QHash<QString, QStringList> table {
        {QStringLiteral("checkmark"), {QStringLiteral("object-select-symbolic"), QStringLiteral("checkmark")}},
        {QStringLiteral("checkmark.circle.fill"),
            {QStringLiteral("emblem-ok-symbolic"), QStringLiteral("object-select-symbolic")}},
        {QStringLiteral("xmark"), {QStringLiteral("edit-delete-remove"), QStringLiteral("window-close")}},
        {QStringLiteral("xmark.circle.fill"),
            {QStringLiteral("window-close-symbolic"), QStringLiteral("dialog-close")}},
        {QStringLiteral("exclamationmark.triangle.fill"),
            {QStringLiteral("dialog-warning-symbolic"), QStringLiteral("dialog-warning")}},
        {QStringLiteral("folder"), {QStringLiteral("folder-symbolic"), QStringLiteral("folder")}},
        {QStringLiteral("folder.circle.fill"), {QStringLiteral("folder-symbolic"), QStringLiteral("folder")}},
        {QStringLiteral("folder.fill.badge.plus"),
            {QStringLiteral("folder-new-symbolic"), QStringLiteral("folder-new")}},
        {QStringLiteral("doc.text"),
            {QStringLiteral("text-x-generic-symbolic"), QStringLiteral("document-open-symbolic"),
                QStringLiteral("text-x-generic")}},
        {QStringLiteral("doc.on.doc.fill"), {QStringLiteral("edit-copy-symbolic"), QStringLiteral("edit-copy")}},
        {QStringLiteral("arrow.triangle.2.circlepath"),
            {QStringLiteral("emblem-synchronizing-symbolic"), QStringLiteral("view-refresh-symbolic")}},
        {QStringLiteral("arrow.clockwise"), {QStringLiteral("view-refresh-symbolic"), QStringLiteral("view-refresh")}},
        {QStringLiteral("arrow.down.circle.fill"),
            {QStringLiteral("folder-download-symbolic"), QStringLiteral("go-down-symbolic")}},
        {QStringLiteral("arrow.up.forward.square"),
            {QStringLiteral("go-jump-symbolic"), QStringLiteral("document-open-symbolic")}},
        {QStringLiteral("number"), {QStringLiteral("tag-symbolic"), QStringLiteral("tag")}},
        {QStringLiteral("plus"), {QStringLiteral("list-add-symbolic"), QStringLiteral("list-add")}},
        {QStringLiteral("plus.circle"), {QStringLiteral("list-add-symbolic"), QStringLiteral("list-add")}},
        {QStringLiteral("trash"), {QStringLiteral("user-trash-symbolic"), QStringLiteral("edit-delete")}},
        {QStringLiteral("o.circle.fill"), {QStringLiteral("media-record-symbolic"), QStringLiteral("media-record")}},
        {QStringLiteral("command"), {QStringLiteral("input-keyboard-symbolic"), QStringLiteral("input-keyboard")}},
        {QStringLiteral("command.circle.fill"),
            {QStringLiteral("input-keyboard-symbolic"), QStringLiteral("input-keyboard")}},
        {QStringLiteral("keyboard"), {QStringLiteral("input-keyboard-symbolic"), QStringLiteral("input-keyboard")}},
        {QStringLiteral("gearshape"), {QStringLiteral("emblem-system-symbolic"), QStringLiteral("configure")}},
        {QStringLiteral("gearshape.circle.fill"),
            {QStringLiteral("emblem-system-symbolic"), QStringLiteral("configure")}},
        {QStringLiteral("magnifyingglass"), {QStringLiteral("system-search-symbolic"), QStringLiteral("edit-find")}},
        {QStringLiteral("magnifyingglass.circle"),
            {QStringLiteral("system-search-symbolic"), QStringLiteral("edit-find")}},
        {QStringLiteral("power.circle.fill"),
            {QStringLiteral("system-shutdown-symbolic"), QStringLiteral("system-shutdown")}},
    };
    return table;
}

const QString bundledThemeName = QStringLiteral("breeze");
// Resource roots are registered without the leading colon; the theme search path below adds it.
const QString bundledThemeRoot = QStringLiteral("/mirvale-icons");

} // namespace

QStringList SymbolIcon::themeNames(const QString &symbolName)
{
    // A name missing from the table gives an empty list, so icon() finds nothing and returns a
    // null icon.
    return symbolTable().value(symbolName);
}

QIcon SymbolIcon::icon(const QString &symbolName)
{
    // Has to come before the first lookup, so that the names are also searched for in the bundled
    // theme.
    installFallbackTheme();
    for (const QString &name : themeNames(symbolName)) {
        // Each name is tested first, so a missing one leads to the next: "doc.text" tries three
        // names before giving up.
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    return {};
}

QPixmap SymbolIcon::pixmap(const QString &symbolName, int pixelSize, const QColor &color, qreal devicePixelRatio)
{
    // Rows of a list draw the same few symbols over and over: each is rendered (an SVG read out
    // of the theme and decompressed) once per size and colour.
    const QString key = QStringLiteral("mirvale-symbol:%1:%2:%3:%4")
                            .arg(symbolName)
                            .arg(pixelSize)
                            .arg(color.rgba(), 0, 16)
                            .arg(devicePixelRatio);
    QPixmap tinted;
    if (QPixmapCache::find(key, &tinted))
        return tinted;
    // This drawing is given the colour and is used as it comes; only theme icons are tinted below.
    if (std::optional<QPixmap> drawn = CutOutSymbol::pixmap(symbolName, pixelSize, color, devicePixelRatio)) {
        tinted = *drawn;
    } else {
        const QIcon source = icon(symbolName);
        // The empty result is not cached, so an unknown symbol is looked up again on the next
        // call.
        if (source.isNull() || pixelSize <= 0)
            return {};
        tinted = source.pixmap(QSize(pixelSize, pixelSize), devicePixelRatio);
        QPainter painter(&tinted);
        // SourceIn keeps the icon's alpha and replaces its colour, so a half-transparent edge
        // pixel becomes a half-transparent pixel of the new colour. An icon with several colours
        // ends up in one.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // size() counts device pixels while the painter works in logical ones, so at ratio 2 the
        // rect is twice as wide and high as needed; the surplus is clipped.
        painter.fillRect(QRect(QPoint(0, 0), tinted.size()), color);
    }
    QPixmapCache::insert(key, tinted);
    return tinted;
}

void SymbolIcon::installFallbackTheme()
{
    static bool installed = false;
    if (installed)
        return;
    // Set before the attempt, so a missing or unreadable bundle is not tried again while the
    // program runs.
    installed = true;
    // Debian's breeze-icon-theme-rcc keeps the theme at the root of the bundle; mapping it
    // under a folder named after the theme makes that folder a theme directory of its own.
    const QString bundle
        = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("icons/breeze/breeze-icons.rcc"));
    // A file index.theme at the root of the bundle becomes ":/mirvale-icons/breeze/index.theme".
    // If the bundle is missing or cannot be registered, the theme settings stay untouched.
    if (bundle.isEmpty() || !QResource::registerResource(bundle, bundledThemeRoot + u'/' + bundledThemeName))
        return;
    // Appended last, so the directories already on the path are searched before it.
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << u':' + bundledThemeRoot);
    QIcon::setFallbackThemeName(bundledThemeName);
    // A theme chosen by the desktop is kept; the bundled one becomes the main theme only where
    // none is set.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(bundledThemeName);
}
