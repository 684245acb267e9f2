#pragma once
// A small capsule with a coloured dot and one line on the state of the search index:
// not built, building, updating, ready with the time of the last update, or the error.
#include "index/IndexStatus.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>

class TagIndexService;
class TextView;

class IndexStatusBadge : public QWidget {
    Q_OBJECT
public:
    explicit IndexStatusBadge(TagIndexService &tagIndex, QWidget *parent = nullptr);

    QString text() const;
    QColor dotColor() const { return m_dotColor; }

    static QColor statusColor(const IndexStatus &status);
    // lastUpdate is invalid when no update time is known yet.
    static QString statusText(const IndexStatus &status, const QDateTime &lastUpdate, const QDateTime &now);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    TagIndexService &m_tagIndex;
    TextView *m_text;
    QColor m_dotColor;
};
