// The toast overlay: banner colours and icons by kind, plain-text messages, wrapping at the
// bottom edge, dismissal, and one banner at a time when toasts follow each other.
#include "models/ToastColors.h"
#include "services/ToastManager.h"
#include "views/command/toast/ToastContainerView.h"
#include "views/command/toast/ToastView.h"
#include "views/controls/SingleButton.h"
#include "views/controls/SymbolView.h"
#include "views/controls/Theme.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

// Lets ToastType be stored in a QVariant, as the data column of bannerByKind requires.
Q_DECLARE_METATYPE(ToastType)

class TestToastOverlay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void bannerByKind_data();
    void bannerByKind();
    void messagesArePlainText();
    void longMessagesWrapAndGrowUpward();
    void nothingShownWithoutAToast();
    void clickAndCloseDismiss();
    void aNewToastReplacesTheShownOne();
    void slidesInAndOut();

private:
    // Plain pointers, created in init and deleted in cleanup, so each test and data row starts
    // with no toast.
    ToastManager *m_manager = nullptr;
    ToastContainerView *m_container = nullptr;
};

void TestToastOverlay::initTestCase()
{
    TestSupport::prepareApplication();
}

void TestToastOverlay::init()
{
    // Repeated before every test because slidesInAndOut turns animations on, and the setting
    // belongs to Theme, not to one container. With it off, a banner's geometry can be checked as
    // soon as the toast is shown.
    Theme::setAnimationsEnabled(false);
    m_manager = new ToastManager;
    m_container = new ToastContainerView(*m_manager);
    // The fixed size matters: fixed points such as (400, 150) are chosen to lie inside it.
    m_container->resize(800, 164);
    m_container->show();
}

void TestToastOverlay::cleanup()
{
    // The container refers to the manager, so it goes first.
    delete m_container;
    delete m_manager;
}

void TestToastOverlay::bannerByKind_data()
{
    QTest::addColumn<ToastType>("type");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QColor>("colour");
    // Points of the icon, as fractions of its size: on the white fill, and on the mark cut out of it.
    QTest::addColumn<QPointF>("onFill");
    QTest::addColumn<QPointF>("onMark");
    QTest::newRow("success") << ToastType::success << "checkmark.circle.fill" << QColor(52, 199, 89)
                             << QPointF(0.5, 0.2) << QPointF(0.44, 0.68);
    // Warning and error share one fill colour, so the icon is what tells them apart.
    QTest::newRow("warning") << ToastType::warning << "exclamationmark.triangle.fill" << QColor(255, 59, 48)
                             << QPointF(0.3, 0.8) << QPointF(0.5, 0.5);
    QTest::newRow("error") << ToastType::error << "xmark.circle.fill" << QColor(255, 59, 48) << QPointF(0.5, 0.15)
                           << QPointF(0.5, 0.5);
}

void TestToastOverlay::bannerByKind()
{
    QFETCH(ToastType, type);
    QFETCH(QString, icon);
    QFETCH(QColor, colour);

    // The container reacts within this call, which is why the banner can be fetched on the next
    // line without waiting.
    m_manager->show(Toast("Saved", type, 2));
    ToastView *view = m_container->currentToastView();
    QVERIFY(view);
    QCOMPARE(view->icon()->symbolName(), icon);
    QCOMPARE(view->icon()->color(), QColor(Qt::white));
    QCOMPARE(view->message()->palette().color(QPalette::WindowText), QColor(Qt::white));

    // Square top corners, round bottom corners.
    const QImage image = view->grab().toImage();
    // The grabbed image is in device pixels while widget positions are logical. At a ratio of 2,
    // the logical point (799, 0) is read at (1598, 0).
    const qreal ratio = image.devicePixelRatio();
    QCOMPARE(image.pixelColor(QPoint(0, 0) * ratio), colour);
    QCOMPARE(image.pixelColor(QPoint(view->width() - 1, 0) * ratio), colour);
    QCOMPARE(image.pixelColor(QPoint(view->width() / 2, view->height() - 2) * ratio), colour);
    // A rounded corner leaves its outermost pixel unpainted by the fill. The middle of the bottom
    // edge, tested above, lies on the straight part and has the colour.
    QVERIFY(image.pixelColor(QPoint(0, view->height() - 1) * ratio) != colour);
    QVERIFY(image.pixelColor(QPoint(view->width() - 1, view->height() - 1) * ratio) != colour);

    // A white disc or triangle with its mark cut out, the banner showing through.
    QFETCH(QPointF, onFill);
    QFETCH(QPointF, onMark);
    const QRect iconBox = view->icon()->geometry();
    // Turns a fraction of the icon into a pixel of the grabbed banner. For an icon 20 wide
    // starting at x 16, the fraction 0.3 gives x 22, which is then scaled by the ratio.
    const auto at = [&](QPointF fraction) {
        const QPointF point
            = iconBox.topLeft() + QPointF(fraction.x() * iconBox.width(), fraction.y() * iconBox.height());
        return image.pixelColor((point * ratio).toPoint());
    };
    QCOMPARE(at(onFill), QColor(Qt::white));
    // The mark is a thin antialiased stroke: its pixels lean to the banner colour, far from white.
    const QColor mark = at(onMark);
    // Every channel must lie within 95 of the banner's. White fails for each kind: against the
    // green fill its red differs by 255 - 52 = 203, and against the red fill its green differs by
    // 255 - 59 = 196.
    QVERIFY2(qAbs(mark.red() - colour.red()) < 96 && qAbs(mark.green() - colour.green()) < 96
            && qAbs(mark.blue() - colour.blue()) < 96,
        qPrintable(mark.name()));
    // Writes the picture next to the test program, one per data row, such as toast-success.png.
    // The test fails if it can't be written.
    QVERIFY(image.save(QCoreApplication::applicationDirPath()
        + QStringLiteral("/toast-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
}

void TestToastOverlay::messagesArePlainText()
{
    m_manager->showError("<b>notes</b> & more");
    QLabel *message = m_container->currentToastView()->message();
    // A QLabel left to detect the format would take these tags for rich text and hide them.
    QCOMPARE(message->textFormat(), Qt::PlainText);
    QCOMPARE(message->text(), "<b>notes</b> & more");
}

void TestToastOverlay::longMessagesWrapAndGrowUpward()
{
    m_manager->showSuccess("Short");
    // Copied as a value, because the next toast replaces this view.
    const QRect shortBanner = m_container->currentToastView()->geometry();
    // Eight repeats make 368 characters, too long for one line of the 800 wide overlay.
    m_manager->showSuccess(QString("A long message that needs more than one line. ").repeated(8));
    ToastView *view = m_container->currentToastView();
    const QRect longBanner = view->geometry();

    QVERIFY(longBanner.height() > shortBanner.height());
    // The lower edge stays on the overlay's last pixel row while the height has grown, so the
    // extra lines extend upward.
    QCOMPARE(longBanner.bottom(), m_container->rect().bottom());
    QCOMPARE(longBanner.width(), m_container->width());
    // The message sits between the icon and the close button.
    QVERIFY(view->message()->geometry().left() > view->icon()->geometry().right());
    QVERIFY(view->message()->geometry().right() < view->closeButton()->geometry().left());
}

void TestToastOverlay::nothingShownWithoutAToast()
{
    QVERIFY(!m_container->currentToastView());
    QVERIFY(m_container->findChildren<ToastView *>().isEmpty());
    QVERIFY(!m_container->mask().contains(QPoint(400, 150)));

    // Before any toast, too, a click reaches what lies beneath the overlay.
    QWidget window;
    // Created before the overlay and given the same geometry, so the overlay lies on top. childAt
    // would return the overlay if it took the mouse at that point.
    auto *beneath = new QWidget(&window);
    auto *overlay = new ToastContainerView(*m_manager, &window);
    for (QWidget *layer : {beneath, static_cast<QWidget *>(overlay)})
        layer->setGeometry(0, 0, 800, 164);
    QCOMPARE(window.childAt(400, 150), beneath);
}

void TestToastOverlay::clickAndCloseDismiss()
{
    m_manager->showWarning("Careful");
    // The point lies near the left end of the banner, away from the close button at the right, so
    // this tests the banner's own click.
    QTest::mouseClick(m_container->currentToastView(), Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(m_manager->currentToast(), std::nullopt);
    QVERIFY(!m_container->currentToastView());

    m_manager->showWarning("Careful again");
    QTest::mouseClick(m_container->currentToastView()->closeButton(), Qt::LeftButton);
    QCOMPARE(m_manager->currentToast(), std::nullopt);
}

void TestToastOverlay::aNewToastReplacesTheShownOne()
{
    // Lasts 0.05 seconds, so its time runs out while the second toast, with 5 seconds, is still
    // due to be shown.
    m_manager->showSuccess("First", 0.05);
    m_manager->showError("Second", 5);
    QCOMPARE(m_container->currentToastView()->toast().message(), "Second");
    // Retried while events are processed, because the replaced view may be deleted a little later
    // than it stops being current.
    QTRY_COMPARE(m_container->findChildren<ToastView *>().size(), 1);
    // The first toast's timer runs out without taking the second one away.
    TestSupport::waitPastTimers(std::chrono::milliseconds(50));
    QCOMPARE(m_container->currentToastView()->toast().message(), "Second");
}

void TestToastOverlay::slidesInAndOut()
{
    Theme::setAnimationsEnabled(true);
    m_manager->showSuccess("Moving");
    ToastView *view = m_container->currentToastView();
    // The top of a banner resting on the bottom edge. With a height of 44 that would be 164 - 44 =
    // 120.
    const int restingTop = m_container->height() - view->height();
    // y grows downward, so a larger top means the banner starts below its resting place. This has
    // to be read before events are processed and the slide moves on.
    QVERIFY(view->geometry().top() > restingTop);
    QTRY_COMPARE(view->geometry().top(), restingTop);

    m_manager->dismiss();
    // The toast stops being current at once, while its view may remain as a child until it has
    // slid out. The retry below waits for that.
    QVERIFY(!m_container->currentToastView());
    QTRY_VERIFY(m_container->findChildren<ToastView *>().isEmpty());
}

QTEST_MAIN(TestToastOverlay)
#include "tst_toastoverlay.moc"
