// Every symbol the windows name is found in the icon theme (the bundled Breeze fallback
// where the desktop's theme lacks it) and is drawn in the colour asked for.
#include "TestSupport.h"

#include "views/controls/SymbolIcon.h"

#include <QTest>

class TestSymbols : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TestSupport::prepareApplication(); }

    void everySymbolResolves_data()
    {
        QTest::addColumn<QString>("symbol");
        // The list is kept by hand, so a symbol that is not added here is not checked.
        for (const char *name :
            {"checkmark", "checkmark.circle.fill", "xmark", "xmark.circle.fill", "exclamationmark.triangle.fill",
                "folder", "folder.circle.fill", "folder.fill.badge.plus", "doc.text", "doc.on.doc.fill",
                "arrow.triangle.2.circlepath", "arrow.clockwise", "arrow.down.circle.fill", "arrow.up.forward.square",
                "number", "plus", "plus.circle", "trash", "o.circle.fill", "command", "command.circle.fill", "keyboard",
                "gearshape", "gearshape.circle.fill", "magnifyingglass", "magnifyingglass.circle", "power.circle.fill"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everySymbolResolves()
    {
        QFETCH(QString, symbol);
        QVERIFY(!SymbolIcon::themeNames(symbol).isEmpty());
        QVERIFY2(!SymbolIcon::icon(symbol).isNull(), qPrintable(symbol));
    }

    void tintsEveryOpaquePixel()
    {
        const QImage image = SymbolIcon::pixmap(QStringLiteral("plus"), 16, QColor(10, 200, 30), 1.0).toImage();
        QCOMPARE(image.size(), QSize(16, 16));
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Antialiased edge pixels are partly transparent and their colour can be rounded
                // in storage, so only fully opaque ones are compared exactly.
                if (c.alpha() == 255) {
                    ++opaque;
                    QCOMPARE(c.rgb(), QColor(10, 200, 30).rgb());
                }
            }
        }
        // A blank image would pass the loop without a single comparison.
        QVERIFY(opaque > 0);
    }

    void unknownSymbolDrawsNothing()
    {
        QVERIFY(SymbolIcon::icon(QStringLiteral("no.such.symbol")).isNull());
        QVERIFY(SymbolIcon::pixmap(QStringLiteral("no.such.symbol"), 12, Qt::red, 1.0).isNull());
    }
};

QTEST_MAIN(TestSymbols)
#include "tst_symbols.moc"
