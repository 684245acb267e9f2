#include "app/StatusIcon.h"

#include <QImage>
#include <QTest>

// The status icon as the program carries it: drawn from the application icon's SVG in its
// resources, at every size the panel asks for.
class TestStatusIcon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drawsTheApplicationIcon_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {16, 22, 32, 48, 160})
            QTest::addRow("%d", size) << size;
    }

    void drawsTheApplicationIcon()
    {
        QFETCH(int, size);
        const QImage image = StatusIcon::create().pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        const QColor accent = QColor::fromRgbF(0.545f, 0.424f, 0.933f);
        // Along the middle row, out from the centre: the dot, the cut ring, the band, the corner.
        const auto at
            = [&](double fromCentre) { return image.pixelColor(int(size / 2.0 + fromCentre * size / 2.0), size / 2); };
        for (const double filled : {0.0, 0.7}) {
            const QColor colour = at(filled);
            QVERIFY2(colour.alpha() > 200, qPrintable(QStringLiteral("%1 at %2").arg(colour.name()).arg(filled)));
            QVERIFY(qAbs(colour.red() - accent.red()) < 8 && qAbs(colour.blue() - accent.blue()) < 8);
        }
        QVERIFY(at(0.3).alpha() < 60);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }
};

QTEST_MAIN(TestStatusIcon)
#include "tst_statusicon.moc"
