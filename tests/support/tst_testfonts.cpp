// The fonts the widget tests draw with are the pinned ones, whatever the machine has installed:
// when this fails, so do the tests that measure text or read its pixels.
#include "TestSupport.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

class TestTestFonts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TestSupport::prepareApplication(); }

    void onlyThePinnedFontsAreSeen()
    {
        // With the generic names Qt registers itself.
        QCOMPARE(QFontDatabase::families(),
            QStringList({QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace"),
                QStringLiteral("Noto Color Emoji"), QStringLiteral("Sans Serif"), QStringLiteral("Serif")}));
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("DejaVu Sans"));
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setFixedPitch(true);
        QCOMPARE(QFontInfo(fixed).family(), QStringLiteral("DejaVu Sans Mono"));
    }
};

QTEST_MAIN(TestTestFonts)
#include "tst_testfonts.moc"
