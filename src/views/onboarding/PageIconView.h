#pragma once
// The large icon at the top of a wizard page: a symbol in the accent colour, or a picture
// shown as it is (the application's own icon on the welcome page). bounce() plays a short
// squash and spring about its centre, the page's sign that the step changed.
#include <QIcon>
#include <QVariantAnimation>
#include <QWidget>

class PageIconView : public QWidget {
    Q_OBJECT
public:
    static constexpr int bounceMs = 500;
    static constexpr qreal peakScale = 1.1;

    // A symbol of the symbol table, tinted in the accent colour.
    PageIconView(const QString &symbolName, int pixelSize, QWidget *parent = nullptr);
    // A picture with colours of its own.
    PageIconView(const QIcon &picture, int pixelSize, QWidget *parent = nullptr);

    QString symbolName() const { return m_symbolName; }
    int pixelSize() const { return m_pixelSize; }
    qreal scale() const { return m_scale; }
    bool isBouncing() const { return m_bounce.state() == QAbstractAnimation::Running; }
    void bounce();

    // Room for the bounce's peak, so that it is not clipped.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setUpBounce();
    QPixmap picture() const;

    QString m_symbolName;
    QIcon m_picture;
    int m_pixelSize;
    qreal m_scale = 1.0;
    QVariantAnimation m_bounce;
};
